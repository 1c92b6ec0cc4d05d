#pragma once

// The mouse capture: while a window holds it, every mouse message goes to
// that window, wherever the pointer is.

#include "win16/user/user_types.h"

// Returns the window that held the capture before (0 for none); a window not
// live changes nothing and gives 0.
HWND SetCapture(HWND window);
void ReleaseCapture();
HWND GetCapture();

namespace win16::user {

// Where a mouse message on top-level window top at (x, y) of its client
// area goes: the capture window, else the deepest visible child under the
// point that is enabled (a disabled child's parent takes it). lParam holds the
// point in the target's client coordinates.
struct RoutedMouse {
    HWND window;
    LPARAM lparam;
};
RoutedMouse RouteMouseMessage(HWND top, int x, int y);

}  // namespace win16::user
