#pragma once

// Where windows are and how big: moving and sizing them, and converting
// points between screen and client coordinates.

#include "win16/user/user_types.h"

// SetWindowPos flags.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;

// WM_SIZE's wParam for a window that is neither minimised nor maximised.
inline constexpr WPARAM SIZE_RESTORED = 0;

// Moves and sizes the window (a child relative to its parent's client area),
// sending WM_MOVE and WM_SIZE for what changed; repaint invalidates it.
// FALSE for no live window.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// As MoveWindow with the SWP_ flags; the z-order is not kept, so insert_after
// is accepted and ignored.
BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int width, int height, UINT flags);
void ScreenToClient(HWND window, POINT* point);
void ClientToScreen(HWND window, POINT* point);
// The deepest visible, enabled window under the screen point; 0 for none.
HWND WindowFromPoint(POINT point);
// The visible child of parent whose area holds the point (parent's client
// coordinates), else parent itself when the point is inside it, else 0.
HWND ChildWindowFromPoint(HWND parent, POINT point);

namespace win16::user {

// The window's client origin on the screen; false for no live window.
bool ClientOrigin(HWND window, POINT& origin);

}  // namespace win16::user
