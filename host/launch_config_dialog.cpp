#include "host/launch_config_dialog.h"

#include "config/config_dialog.h"
#include "platform/companion.h"
#include "resources/dialog_ids.h"
#include "settings/program.h"
#include "win16/user/dialog.h"
#include "win16/user/input_state.h"
#include "win16/user/proc_instance.h"
#include "win16/user/window.h"

int LaunchConfigDialog(HINSTANCE instance, BOOL with_owner) {
    const auto procedure = MakeProcInstance(SCREENSAVERCONFIGUREDIALOG, instance);
    if (procedure == nullptr)
        return 0;
    const HWND owner = with_owner ? GetActiveWindow() : 0;
    PrepareConfigDialog(instance);
    SaverWindow = 0;
    // The dialog stores its own settings; how it ended does not matter here.
    // Its OK and ｷｬﾝｾﾙ let the library go; a dialog that never came up
    // cannot, so that is done here.
    if (DialogBox(instance, MAKEINTRESOURCE(resources::IDD_CONFIGURE), owner,
                  reinterpret_cast<FARPROC>(procedure)) == -1)
        PxDetach(ProgramInstance);
    FreeProcInstance(procedure);
    return 1;
}
