#pragma once

// Dialog boxes made from a module's templates (dialog_template.h): modal ones
// run their own loop in the one queue until EndDialog; modeless ones return
// at once. A dialog procedure answers TRUE for a message it handled and
// FALSE to leave it to the dialog manager.

#include "win16/user/dialog_messages.h"
#include "win16/user/user_types.h"

using DLGPROC = BOOL (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The class of every dialog window.
inline constexpr const char* kDialogClassName = "#32770";

// Makes the dialog, sends WM_INITDIALOG (lParam init) and runs the modal loop
// (GetMessage, the WH_MSGFILTER hook with MSGF_DIALOGBOX, IsDialogMessage,
// TranslateMessage, DispatchMessage) with owner disabled until EndDialog;
// the result EndDialog gave. -1 when the template is missing or the dialog
// cannot be made. A WM_QUIT that ends the loop is posted again.
int DialogBoxParam(HINSTANCE instance, LPCSTR template_name, HWND owner, FARPROC procedure,
                   LPARAM init);
int DialogBox(HINSTANCE instance, LPCSTR template_name, HWND owner, FARPROC procedure);
// The modeless kind; 0 when it cannot be made.
HWND CreateDialogParam(HINSTANCE instance, LPCSTR template_name, HWND owner, FARPROC procedure,
                       LPARAM init);
HWND CreateDialog(HINSTANCE instance, LPCSTR template_name, HWND owner, FARPROC procedure);
// Ends the modal loop of dialog with result; the dialog is hidden now and
// destroyed when its loop ends. FALSE for a window that is no dialog.
BOOL EndDialog(HWND dialog, int result);
// What the dialog manager does with what the dialog procedure left.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The average character width (low word) and the height (high word) of the
// dialogs' font, in pixels.
LONG GetDialogBaseUnits();
// Dialog units to pixels: x by width / 4, y by height / 8.
void MapDialogRect(HWND dialog, RECT* rect);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed);
// translated gets FALSE for text that is no number or out of range.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed);
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks check and unchecks the other buttons with ids first..last.
void CheckRadioButton(HWND dialog, int first, int last, int check);
// The next (or previous) WS_TABSTOP control that is visible and enabled,
// wrapping; control itself when it is the only one.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) visible, enabled control in control's WS_GROUP group.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

namespace win16::user {

bool IsDialogWindow(HWND window);
// The dialogs' font measures, set by the window layer from its UI font and
// the screen's DPI, and with them the system font's height that TextOut
// draws at. 8 x 16 until set; values below 1 are ignored.
void SetDialogBaseUnits(int width, int height);

}  // namespace win16::user
