#include "host/launch_config_dialog.h"

#include <cstdio>

#include "settings/program.h"

int LaunchConfigDialog(HINSTANCE /*instance*/, BOOL /*with_owner*/) {
    SaverWindow = 0;
    std::fputs(
        "mirtea: the configuration dialog is not built yet; edit the settings with mirtea-list\n",
        stderr);
    return 0;
}
