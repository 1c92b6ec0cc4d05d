#pragma once

// Block transfers through a monochrome mask: each pixel takes one of two
// ternary raster operations, chosen by its mask bit.

#include "win16/gdi/gdi_types.h"

// Leaves the destination as it is.
inline constexpr DWORD DSTCOPY = 0x00AA0029;

// The operation of a masked transfer: fore where the mask bit is 1, back
// where it is 0.
constexpr DWORD MAKEROP4(DWORD fore, DWORD back) {
    return ((back << 8) & 0xFF000000) | fore;
}

// As BitBlt, with the operation for each pixel chosen by the bit of mask at
// (mx, my) plus the pixel's offset. A pixel is written only where it, its
// mask bit and, when either operation reads the source, its source pixel all
// lie inside their bitmaps. No mask (0) draws with the foreground operation
// alone. FALSE for no live dst, a mask that is not a live monochrome bitmap,
// or no live src when an operation reads one.
BOOL MaskBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, HBITMAP mask, int mx,
             int my, DWORD rop);
