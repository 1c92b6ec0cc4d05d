#include "host/check_unlock.h"

#include <cstdio>

#include "settings/settings.h"

UnlockCheck SaverUnlockCheck = CheckUnlock;

int CheckUnlock(HWND /*window*/) {
    if (PasswordOn == 0)
        return 1;
    static bool told = false;
    if (!told) {
        told = true;
        std::fputs(
            "mirtea: password protection is on, and the password prompt is not built yet; the "
            "saver ends only with SIGTERM\n",
            stderr);
    }
    return 0;
}
