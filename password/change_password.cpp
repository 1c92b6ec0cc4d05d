/*
 * Runs the change-password dialog: it reads the stored password on opening, steers which controls
 * can be used while the user types, and on OK checks and stores the new one. Messages enter at
 * DLGCHANGEPASSWORD, which hands them to Initialise, Command or ShowHelp. StoredPassword, filled
 * on opening, decides between two courses: with a password set the old field comes first, without
 * one only the new fields count. A failed check tells the user, empties fields and leaves the
 * dialog open; only a stored password or a cancel ends it.
 */
#include "password/change_password.h"

#include <initializer_list>
#include <string>

#include "password/ime_switch.h"
#include "password/scramble.h"
#include "resources/dialog_ids.h"
#include "settings/program.h"
#include "settings/resource_texts.h"
#include "win16/kernel/cp932.h"
#include "win16/kernel/text.h"
#include "win16/user/dialog.h"
#include "win16/user/dialog_messages.h"
#include "win16/user/input_state.h"
#include "win16/user/message_box.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/window.h"
#include "win16/winhelp/winhelp.h"

using namespace resources;

char StoredPassword[kPasswordBufferSize] = "";
std::int16_t HelpStarted = 0;
std::int16_t ChangeImeState = 0;

namespace {

constexpr DWORD kHelpContext = 9000;

// Told when the new password cannot be stored as it was typed.
constexpr char kNotStoredText[] =
    "新しいパスワードを保存できませんでした。\n\n別のパスワードを入力してください。";

// The buffer starts as an empty string, so a field that yields no text counts as empty.
bool FieldEmpty(HWND dialog, int id) {
    char text[kPasswordBufferSize] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text[0] == '\0';
}

void EnableNewFields(HWND dialog, BOOL enable) {
    EnableWindow(GetDlgItem(dialog, IDC_NEW_PASSWORD), enable);
    EnableWindow(GetDlgItem(dialog, IDC_NEW_LABEL), enable);
    EnableWindow(GetDlgItem(dialog, IDC_RETYPE_PASSWORD), enable);
    EnableWindow(GetDlgItem(dialog, IDC_RETYPE_LABEL), enable);
}

void Initialise(HWND dialog) {
    // The limit of 20 bytes plus the NUL just fills the 21-byte buffers the fields are later read
    // into, so no typed text is cut.
    for (const int id : {IDC_OLD_PASSWORD, IDC_NEW_PASSWORD, IDC_RETYPE_PASSWORD})
        PostMessage(GetDlgItem(dialog, id), EM_LIMITTEXT, kPasswordLimit, 0);
    ReadStoredPassword(StoredPassword);
    // A password is set: the new fields stay disabled until something is typed in the old one.
    // Whether that is right is checked only on OK.
    if (StoredPassword[0] != '\0') {
        EnableNewFields(dialog, FALSE);
        SetFocus(GetDlgItem(dialog, IDC_OLD_PASSWORD));
        return;
    }
    EnableWindow(GetDlgItem(dialog, IDC_OLD_PASSWORD), FALSE);
    EnableWindow(GetDlgItem(dialog, IDC_OLD_LABEL), FALSE);
    // The default moves to the cancel button before OK is disabled, so Enter does not fall on a
    // disabled button.
    SendMessage(dialog, DM_SETDEFID, IDC_CANCEL, 0);
    EnableWindow(GetDlgItem(dialog, IDC_OK), FALSE);
    SetFocus(GetDlgItem(dialog, IDC_NEW_PASSWORD));
}

// With no password set, OK stores the first one only once it is typed.
void NewPasswordChanged(HWND dialog) {
    const bool empty = FieldEmpty(dialog, IDC_NEW_PASSWORD);
    if (StoredPassword[0] != '\0') {
        EnableWindow(GetDlgItem(dialog, IDC_OK), TRUE);
        return;
    }
    // Enter follows the field: it cancels while the field is empty and stores once there is text.
    SendMessage(dialog, DM_SETDEFID, empty ? IDC_CANCEL : IDC_OK, 0);
    EnableWindow(GetDlgItem(dialog, IDC_OK), empty ? FALSE : TRUE);
}

void Tell(HWND dialog, LPCSTR text, LPCSTR caption, UINT type) {
    // The mask keeps just the icon bits of the type, so the sound matches the icon: MB_ICONHAND |
    // MB_OK beeps as MB_ICONHAND.
    MessageBeep(type & MB_ICONMASK);
    MessageBox(dialog, text, caption, type);
}

void QuitHelp(HWND dialog) {
    // A help request that failed left HelpStarted at 0, and then there is no help to close.
    if (HelpStarted != 0)
        WinHelp(dialog, HelpFileName, HELP_QUIT, 0);
}

void Empty(HWND dialog, std::initializer_list<int> ids) {
    for (const int id : ids)
        SetDlgItemText(dialog, id, "");
}

BOOL StoreNewPassword(HWND dialog) {
    char old_password[kPasswordBufferSize] = "";
    char new_password[kPasswordBufferSize] = "";
    char retyped[kPasswordBufferSize] = "";
    GetDlgItemText(dialog, IDC_OLD_PASSWORD, old_password, sizeof old_password);
    // The stored form is never turned back into text; the typed old password is scrambled instead
    // and the two scrambled forms are compared.
    ScramblePassword(old_password);
    GetDlgItemText(dialog, IDC_NEW_PASSWORD, new_password, sizeof new_password);
    GetDlgItemText(dialog, IDC_RETYPE_PASSWORD, retyped, sizeof retyped);
    if (StoredPassword[0] != '\0' && lstrcmpi(StoredPassword, old_password) != 0) {
        Tell(dialog, OldPasswordWrongText, PasswordCaption, MB_ICONHAND | MB_OK);
        Empty(dialog, {IDC_NEW_PASSWORD, IDC_RETYPE_PASSWORD, IDC_OLD_PASSWORD});
        SetFocus(GetDlgItem(dialog, IDC_OLD_PASSWORD));
        return FALSE;
    }
    // Compared before scrambling, as retyped stays as typed. Case is ignored here and
    // ScramblePassword raises letters to capitals, so "abc" retyped as "ABC" passes and both would
    // be stored alike. Two empty fields match too; the scramble leaves an empty text empty, and
    // storing it removes the password.
    if (lstrcmpi(new_password, retyped) != 0) {
        Tell(dialog, PasswordMismatchText, PasswordCaption, MB_ICONHAND | MB_OK);
        Empty(dialog, {IDC_NEW_PASSWORD, IDC_RETYPE_PASSWORD});
        SetFocus(GetDlgItem(dialog, IDC_NEW_PASSWORD));
        return FALSE;
    }
    ScramblePassword(new_password);
    // The dialog ends only once the password is really stored: a password
    // the user believes set but the file lacks would be worse than none.
    if (!WriteStoredPassword(new_password)) {
        // The literal is UTF-8 while the message box takes code page 932. If the conversion fails,
        // the box still appears, with no text.
        std::string text;
        if (!win16::Utf8ToCp932(kNotStoredText, text))
            text.clear();
        Tell(dialog, text.c_str(), PasswordCaption, MB_ICONHAND | MB_OK);
        Empty(dialog, {IDC_NEW_PASSWORD, IDC_RETYPE_PASSWORD});
        SetFocus(GetDlgItem(dialog, IDC_NEW_PASSWORD));
        return FALSE;
    }
    // EndDialog only marks the dialog to close, so its handle still serves the WinHelp call after
    // it.
    EndDialog(dialog, 1);
    QuitHelp(dialog);
    return TRUE;
}

void ShowHelp(HWND dialog) {
    HelpStarted = std::int16_t(WinHelp(dialog, HelpFileName, HELP_CONTEXT, kHelpContext));
    if (HelpStarted == 0)
        Tell(dialog, HelpNoMemoryText, SettingsSection, MB_OK);
}

// The result goes back as the dialog procedure's own; it is TRUE only when a password was stored.
BOOL Command(HWND dialog, WPARAM id, WORD notification) {
    switch (id) {
        case IDC_OLD_PASSWORD:
            SwitchImeForPasswordField(notification, ChangeImeState);
            // Runs on every notification of the field, so emptying the old password again disables
            // the new fields.
            EnableNewFields(dialog, FieldEmpty(dialog, IDC_OLD_PASSWORD) ? FALSE : TRUE);
            return FALSE;
        case IDC_NEW_PASSWORD:
            SwitchImeForPasswordField(notification, ChangeImeState);
            NewPasswordChanged(dialog);
            return FALSE;
        case IDC_RETYPE_PASSWORD:
            SwitchImeForPasswordField(notification, ChangeImeState);
            return FALSE;
        case IDC_OK:
            return StoreNewPassword(dialog);
        case IDC_CANCEL:
            EndDialog(dialog, 0);
            QuitHelp(dialog);
            return FALSE;
        case IDC_PASSWORD_HELP:
            ShowHelp(dialog);
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

// A command carries the control's id in wParam and its notification in the high word of lParam.
// The test for message 0 matters because a failed registration also gives 0, and WM_NULL would
// then open the help.
BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        Initialise(dialog);
        // FALSE keeps the focus where Initialise put it; TRUE would let the dialog manager choose
        // the control.
        return FALSE;
    }
    if (message == WM_COMMAND)
        return Command(dialog, wParam, HIWORD(static_cast<DWORD>(lParam)));
    // The help request F1 makes; a registered number, so not a case label.
    if (message != 0 && message == RegisterWindowMessage(ProductName))
        ShowHelp(dialog);
    return FALSE;
}
