#pragma once

// The update region, kept as one rectangle: the union of what was
// invalidated. GetMessage and PeekMessage make WM_PAINT for a visible window
// that has one, after the posted messages.

#include "win16/user/user_types.h"

// rect nullptr means the whole client area; erase asks BeginPaint to send
// WM_ERASEBKGND.
void InvalidateRect(HWND window, const RECT* rect, BOOL erase);
void ValidateRect(HWND window, const RECT* rect);
// Sends WM_PAINT now when the window is visible and has an update region.
void UpdateWindow(HWND window);
// FALSE when there is nothing to update; rect gets the update rectangle.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);

// Sends WM_ERASEBKGND when asked for, gives a context for the window, fills
// paint with it and the update rectangle and validates the window; 0 for no
// live window.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
// Releases the context of BeginPaint, which presents the frame.
void EndPaint(HWND window, const PAINTSTRUCT* paint);
