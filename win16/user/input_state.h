#pragma once

// The input state the program reads and sets: the cursor, the active and the
// focus window, the input method and the beep.

#include "win16/user/user_types.h"

inline constexpr WORD IDC_ARROW_ID = 32512;
inline constexpr WORD IDC_IBEAM_ID = 32513;
inline constexpr WORD IDC_WAIT_ID = 32514;
inline constexpr WORD IDC_CROSS_ID = 32515;
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCE(IDC_ARROW_ID);
inline const LPCSTR IDC_IBEAM = MAKEINTRESOURCE(IDC_IBEAM_ID);
inline const LPCSTR IDC_WAIT = MAKEINTRESOURCE(IDC_WAIT_ID);
inline const LPCSTR IDC_CROSS = MAKEINTRESOURCE(IDC_CROSS_ID);

void GetCursorPos(POINT* point);
// Clamped to the screen, 0..SM_CXSCREEN-1 and 0..SM_CYSCREEN-1; the event
// source is told so it can move the real pointer.
void SetCursorPos(int x, int y);
// One of the system's cursors (instance 0 and an IDC_ number), or for another
// instance its cursor resource of that number (a new handle each time, for
// DestroyCursor); 0 otherwise.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HCURSOR GetCursor();
// Returns the cursor before (the arrow at the start); 0 hides it. A handle
// that is no cursor changes nothing and gives 0.
HCURSOR SetCursor(HCURSOR cursor);
// Adds (show) or takes 1 from the display count and returns it; the cursor
// shows while it is 0 or more.
int ShowCursor(BOOL show);

HWND GetActiveWindow();
// Sends WM_NCACTIVATE and WM_ACTIVATE (WA_INACTIVE) to the window that loses
// activation, then both (WA_ACTIVE) to the one that gains it; returns the
// previous active window. 0 deactivates the program: the window that loses
// activation also gets WM_ACTIVATEAPP FALSE and the focus goes; the first
// window activated gets WM_ACTIVATEAPP TRUE first. A window not live changes
// nothing and gives 0.
HWND SetActiveWindow(HWND window);
HWND GetFocus();
// Sends WM_KILLFOCUS (wParam the new one) to the window that loses the focus,
// then WM_SETFOCUS (wParam the old one); returns the previous focus. 0 takes
// the focus away; a window not live changes nothing and gives 0.
HWND SetFocus(HWND window);

// Switches the input method on or off and returns whether it was on. It
// starts on.
BOOL WINNLSEnableIME(HWND window, BOOL enable);
void MessageBeep(UINT type);

namespace win16::user {

// For the event source: the pointer moved on the screen (not clamped, the
// event source reports what the screen has; nothing is told back).
void SetCursorPosFromInput(int x, int y);
// The IDC_ number of a cursor handle from LoadCursor, else 0.
WORD StandardCursorId(HCURSOR cursor);
// Back to the start: the arrow at (0, 0) and shown, no active or focus
// window, input method on. For tests.
void ResetInputState();

}  // namespace win16::user
