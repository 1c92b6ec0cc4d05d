#pragma once

// What the dialog manager keeps of each dialog while it lives.

#include "win16/user/dialog.h"

namespace win16::user {

struct DialogState {
    DLGPROC procedure = nullptr;
    int result = 0;
    bool ended = false;
    // The id of the default push button; 0 for none.
    int default_id = IDOK;
    // The control that had the focus when the dialog was last deactivated.
    HWND saved_focus = 0;
};

// The state of a live dialog, else nullptr.
DialogState* DialogStateOf(HWND dialog);
// The first control of the dialog that takes the focus, else 0.
HWND FirstTabItem(HWND dialog);
// Moves the focus to control as the dialog's keys do: an edit's text is
// selected, and a push button that gets the focus shows as the default while
// it has it.
void FocusDialogItem(HWND dialog, HWND control);
// DialogBoxParam with the code its loop passes to the message filter.
int RunModalDialog(HINSTANCE instance, LPCSTR template_name, HWND owner, FARPROC procedure,
                   LPARAM init, int filter_code);

}  // namespace win16::user
