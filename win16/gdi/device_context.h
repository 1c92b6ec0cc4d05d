#pragma once

// Memory device contexts: a surface (the selected bitmap) with the brush and
// colours that drawing into it uses.

#include "win16/gdi/gdi_types.h"

// A new memory context holding the 1x1 monochrome stock bitmap, the white
// brush, black text and a white background. dc is 0 (the screen) or a live
// context; 0 when it is neither.
HDC CreateCompatibleDC(HDC dc);
// The objects selected into the context stay alive and become free to delete.
BOOL DeleteDC(HDC dc);
// Selects a bitmap or a brush and returns the one it replaces, or 0 when dc
// or object is not live, or the bitmap is already selected into another
// context. A selected bitmap gives the context its size and format.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Both return the colour they replace, or CLR_INVALID for no live context.
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
// Monochrome pixels read as black or white. CLR_INVALID outside the surface.
COLORREF GetPixel(HDC dc, int x, int y);
// Returns the colour the pixel became, or CLR_INVALID outside the surface.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
