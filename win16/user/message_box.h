#pragma once

// Message boxes: one of our own dialogs, run modally in the one queue, with
// the buttons of MB_OK, MB_OKCANCEL, MB_YESNO or MB_YESNOCANCEL as Japanese
// Windows 3.1 labels them, and the system icon MB_ICONHAND, MB_ICONQUESTION,
// MB_ICONEXCLAMATION or MB_ICONASTERISK names at the left of the text.

#include "win16/user/messages.h"
#include "win16/user/user_types.h"

// The button pressed: IDOK, IDCANCEL, IDYES or IDNO; Esc and Close give
// ｷｬﾝｾﾙ where the box has it (OK alone: IDOK). 0 when the box cannot be
// made. Text and caption are code page 932; no caption is "エラー".
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
