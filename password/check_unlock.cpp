/*
 * Reads the protection switch and, when it is on, runs the password prompt as a modal dialog owned
 * by the given window.
 */
#include "password/check_unlock.h"

#include "password/password_prompt.h"
#include "resources/dialog_ids.h"
#include "settings/program.h"
#include "settings/resource_texts.h"
#include "win16/kernel/profile.h"
#include "win16/user/dialog.h"
#include "win16/user/proc_instance.h"
#include "win16/user/window.h"
#include "win16/user/window_styles.h"

int CheckUnlock(HWND window) {
    const HINSTANCE instance = GetWindowWord(window, GWW_HINSTANCE);
    // A missing switch reads as the default 0, so protection is then off.
    if (GetPrivateProfileInt(ProductName, PasswordOnKey, 0, SettingsFile) == 0)
        return 1;
    const auto prompt = MakeProcInstance(DLGGETPASSWORD, instance);
    if (prompt == nullptr)
        return 0;
    const int result = DialogBox(instance, MAKEINTRESOURCE(resources::IDD_PASSWORD_PROMPT), window,
                                 reinterpret_cast<FARPROC>(prompt));
    FreeProcInstance(prompt);
    // Only 1 lets the saver close; DialogBox's -1 for a dialog that failed becomes 0.
    return result == 1 ? 1 : 0;
}
