#pragma once

// The title picture in the configuration dialog's upper left corner: the
// control of class "BmFrame" shows bitmap resource 701 in its own palette,
// centred, its middle part where the window is smaller.

#include "win16/user/user_types.h"

// The picture and its palette, made when the control is created and deleted
// when it is destroyed; 0 when there is none. One control at a time.
extern HPALETTE TitlePalette;
extern HBITMAP TitleBitmap;

// 1 when the class is registered, 0 otherwise (for one, when it already is).
int RegisterTitlePictureClass(HINSTANCE instance);

LRESULT BITMAPFRAMEWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
