#pragma once

// Drawing on windows and asking for their size.

#include "win16/gdi/gdi_types.h"

// A context that draws on the window's client area, origin at its top-left
// corner, with the default objects and colours; 0 for no live window.
HDC GetDC(HWND window);
// Gives back a context from GetDC; 1 when it was one of the window's, else 0.
int ReleaseDC(HWND window, HDC dc);
// (0, 0, width, height) of the client area; FALSE, rect untouched, for no
// live window or a null rect.
BOOL GetClientRect(HWND window, RECT* rect);
