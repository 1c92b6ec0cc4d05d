#pragma once

// Device bitmaps: monochrome ones made from given bits, and ones in the format
// of a device context.

#include "win16/gdi/gdi_types.h"

// Monochrome only (planes 1, bits 1). bits, when given, holds height rows of
// the width rounded up to 16 pixels, leftmost pixel in the highest bit, 1 for
// white; nullptr gives black. 0 for any other format or a size outside
// 1..32767.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
// A black bitmap in the format of the bitmap selected into dc (so monochrome
// for a fresh memory context); dc 0 stands for the colour screen.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Copies up to count bytes of the bitmap's rows (bmWidthBytes each, colour
// pixels as little-endian 0x00RRGGBB) and returns how many; 0 for no bitmap.
LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits);
