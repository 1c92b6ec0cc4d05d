#pragma once

// Scaled block transfers, from device bitmaps and from device-independent
// bitmaps in memory.

#include "win16/gdi/dib.h"
#include "win16/gdi/gdi_types.h"

inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;

// Sets how rows and columns that a shrinking transfer drops are combined and
// returns the mode before; 0 for no live context or an unknown mode.
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);

// Maps the sw x sh source rectangle at (sx, sy) onto the w x h destination
// rectangle at (x, y), with any raster operation; a negative size on one side
// mirrors. Clipped to both surfaces. FALSE for no live context.
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop);

// The same from a packed device-independent bitmap: info and bits as Windows
// lays them out (1, 4, 8, 16, 24 or 32 bits per pixel, BI_RGB, and
// BI_BITFIELDS for 16 and 32), bottom-up or top-down. Returns the height of
// the source rectangle, clipped or not, 0 on failure. The caller vouches that bits holds every
// row the header declares.
int StretchDIBits(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
