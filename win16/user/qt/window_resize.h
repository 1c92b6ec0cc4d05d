#pragma once

// Changing a window's size from outside the program, as when the window
// another program lent us was resized.

#include "win16/user/user_types.h"

namespace win16::user::qt {

// Gives the window a black backing of width x height, marks it for painting
// and sends WM_SIZE. false, nothing changed, for no live window, a size no
// backing may have, or while a context of the window is out (the caller tries
// again later).
bool ResizeWindowBacking(HWND window, int width, int height);

}  // namespace win16::user::qt
