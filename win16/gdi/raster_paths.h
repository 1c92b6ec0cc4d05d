#pragma once

// The two ways this layer draws. The reference paths go one pixel at a time
// and are plainly correct; the fast paths cover the transfers and fills the
// show makes over whole screens. A fast path declines anything it does not
// cover, which then takes the reference path, so turning the fast paths off
// lets tests compare the two.

#include "win16/gdi/gdi_types.h"

namespace win16::gdi {

// BitBlt and FillRect, drawn pixel by pixel.
BOOL ReferenceBitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
int ReferenceFillRect(HDC dc, const RECT* rect, HBRUSH brush);

// Draw as BitBlt and FillRect do and return true, or return false having
// drawn nothing when the call is not one they cover.
bool FastBitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
bool FastFillRect(HDC dc, const RECT* rect, HBRUSH brush);

// On from the start.
void SetFastPathsEnabled(bool enabled);
bool FastPathsEnabled();

}  // namespace win16::gdi
