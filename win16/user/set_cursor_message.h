#pragma once

// WM_SETCURSOR as Windows sends it: to the window under the pointer, with the
// hit-test code in LOWORD(lParam) and the mouse message in HIWORD(lParam),
// for every mouse message the queue hands out and once after the windows
// under a resting pointer changed, so a window's cursor holds before the
// mouse is ever moved.

#include "win16/user/user_types.h"

namespace win16::user {

// A window was shown or hidden: the next look at the queue tells the window
// now under the pointer, as a move of the mouse would.
void NoteWindowsUnderPointerChanged();
// For the queue: the WM_SETCURSOR that a change noted above asks for, once.
void SendPendingSetCursor();
// For the queue: WM_SETCURSOR for a mouse message it hands out.
void SendSetCursorFor(const MSG& message);
// Forgets a pending WM_SETCURSOR, for tests.
void ResetSetCursorMessage();

}  // namespace win16::user
