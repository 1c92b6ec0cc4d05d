#pragma once

// Brushes: the stock ones, solid colours and 8x8 patterns.

#include "win16/gdi/gdi_types.h"

// WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH or
// DEFAULT_PALETTE; 0 for any other number. Stock objects are never deleted.
HGDIOBJ GetStockObject(int object);
HBRUSH CreateSolidBrush(COLORREF colour);
// A brush of the bitmap's top-left 8x8 pixels, copied now, so the bitmap may
// be deleted afterwards; a smaller bitmap repeats to fill them.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
