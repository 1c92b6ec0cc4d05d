/*
 * Shows the wrong-password notice, which holds the activation until a command from one of its
 * controls closes it. NoticeClosing carries that state: 0 while the notice is to be read, 1 once
 * it is on its way out.
 */
#include "password/wrong_password_notice.h"

#include "resources/dialog_ids.h"
#include "settings/resource_texts.h"
#include "win16/user/dialog.h"
#include "win16/user/dialog_messages.h"
#include "win16/user/messages.h"
#include "win16/user/system_icons.h"
#include "win16/user/window.h"
#include "win16/user/window_styles.h"

std::int16_t NoticeClosing = 0;

BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_NCACTIVATE:
            // Over the running saver nothing may take the activation from
            // the notice until the user has read it.
            return wParam == 0 && NoticeClosing == 0;
        case WM_INITDIALOG:
            // The flag outlives the dialog and is still 1 from an earlier notice, so each opening
            // resets it.
            NoticeClosing = 0;
            SendDlgItemMessage(dialog, resources::IDC_PASSWORD_ICON, STM_SETICON,
                               LoadIcon(0, IDI_HAND), 0);
            ShowWindow(dialog, SW_SHOWNORMAL);
            SetWindowText(dialog, SettingsSection);
            return TRUE;
        case WM_COMMAND:
            // Set before EndDialog, so that the deactivation that comes with closing is no longer
            // refused.
            NoticeClosing = 1;
            EndDialog(dialog, 1);
            return TRUE;
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_NEXTWINDOW:
                case SC_PREVWINDOW:
                case SC_TASKLIST:
                case SC_HOTKEY:
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}
