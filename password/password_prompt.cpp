/*
 * Asks for the password and ends with 1 on a match, else with 0. DLGGETPASSWORD sets the dialog
 * up, guards its activation and system commands, and sends OK to CheckTypedPassword. A mismatch
 * runs the notice as a nested modal dialog and then cancels the prompt, so each opening allows one
 * try. InvalidNoticeUp links the two dialogs: while it is 1 the prompt gives up its hold on the
 * activation.
 */
#include "password/password_prompt.h"

#include "password/ime_switch.h"
#include "password/scramble.h"
#include "password/stored_password.h"
#include "password/wrong_password_notice.h"
#include "resources/dialog_ids.h"
#include "settings/resource_texts.h"
#include "win16/kernel/text.h"
#include "win16/user/dialog.h"
#include "win16/user/dialog_messages.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/proc_instance.h"
#include "win16/user/system_icons.h"
#include "win16/user/system_menu.h"
#include "win16/user/system_metrics.h"
#include "win16/user/window.h"
#include "win16/user/window_position.h"
#include "win16/user/window_styles.h"

using namespace resources;

std::int16_t PromptImeState = 0;
std::int16_t InvalidNoticeUp = 0;

namespace {

// On the middle of the screen the saver covers, whatever the owner's place.
void CentreOnScreen(HWND dialog) {
    RECT frame{};
    GetWindowRect(dialog, &frame);
    // Half the screen less half the dialog's width, written as an added negative. On a 640-wide
    // screen a dialog from 100 to 300 gives 320 + (-200) / 2 = 220, which leaves 220 on either
    // side.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2 + (frame.left - frame.right) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2 + (frame.top - frame.bottom) / 2;
    MoveWindow(dialog, x, y, frame.right - frame.left, frame.bottom - frame.top, FALSE);
}

void Initialise(HWND dialog) {
    SendDlgItemMessage(dialog, IDC_PASSWORD_ICON, STM_SETICON, LoadIcon(0, IDI_EXCLAMATION), 0);
    SetWindowText(dialog, SettingsSection);
    CentreOnScreen(dialog);
    PostMessage(GetDlgItem(dialog, IDC_PROMPT_PASSWORD), EM_LIMITTEXT, kPasswordLimit, 0);
    ShowWindow(dialog, SW_SHOWNORMAL);
    EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
}

void Cancel(HWND dialog) {
    // TRUE puts the default system menu back, undoing the greyed close item set in Initialise.
    GetSystemMenu(dialog, TRUE);
    EndDialog(dialog, 0);
}

void ShowWrongPasswordNotice(HWND dialog) {
    // Set before the notice opens, since opening it deactivates the prompt; with the flag still 0
    // the prompt would hold on to the activation.
    InvalidNoticeUp = 1;
    const HINSTANCE instance = GetWindowWord(dialog, GWW_HINSTANCE);
    const auto notice = MakeProcInstance(DLGINVALIDPASSWORD, instance);
    if (notice != nullptr) {
        DialogBox(instance, MAKEINTRESOURCE(IDD_WRONG_PASSWORD), dialog,
                  reinterpret_cast<FARPROC>(notice));
        FreeProcInstance(notice);
    }
    // Cleared even when the notice could not be made, so the prompt guards its activation again.
    InvalidNoticeUp = 0;
}

// 1 when the typed password is the stored one; a wrong one has been told and
// has ended the prompt.
BOOL CheckTypedPassword(HWND dialog) {
    char typed[kPasswordBufferSize] = "";
    char stored[kPasswordBufferSize] = "";
    GetDlgItemText(dialog, IDC_PROMPT_PASSWORD, typed, sizeof typed);
    // Read anew at each check, so the comparison uses what the file holds now. Both sides are in
    // scrambled form.
    ReadStoredPassword(stored);
    ScramblePassword(typed);
    if (lstrcmpi(stored, typed) == 0) {
        EndDialog(dialog, 1);
        return TRUE;
    }
    ShowWrongPasswordNotice(dialog);
    Cancel(dialog);
    return FALSE;
}

}  // namespace

BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
        case WM_ACTIVATEAPP:
        case WM_NCACTIVATE:
            // Over the saver the prompt keeps the activation; only the notice
            // may take it.
            return wParam == 0 && InvalidNoticeUp == 0;
        case WM_INITDIALOG:
            Initialise(dialog);
            // Initialise sets no focus, so TRUE leaves that to the dialog manager.
            return TRUE;
        case WM_COMMAND:
            switch (wParam) {
                case IDC_PROMPT_PASSWORD:
                    SwitchImeForPasswordField(HIWORD(static_cast<DWORD>(lParam)), PromptImeState);
                    return FALSE;
                case IDC_OK:
                    return CheckTypedPassword(dialog);
                case IDC_CANCEL:
                    Cancel(dialog);
                    return FALSE;
                default:
                    return FALSE;
            }
        case WM_SYSCOMMAND:
            // The low four bits of a system command are for the system's own use and must be
            // masked off: 0xF062 becomes 0xF060, which is SC_CLOSE.
            switch (wParam & 0xFFF0) {
                case SC_NEXTWINDOW:
                case SC_PREVWINDOW:
                    // TRUE claims the command, so the default handling does not switch windows;
                    // with the notice open it is let through.
                    return InvalidNoticeUp == 0;
                case SC_CLOSE:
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
