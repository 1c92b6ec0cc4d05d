#pragma once

// Block transfers with any of the 256 ternary raster operations.

#include "win16/gdi/gdi_types.h"

// Combines the brush of dst, the w x h pixels of src at (sx, sy) and those of
// dst at (x, y). A pixel is written only where it and its source pixel both
// lie inside their surfaces; an operation that reads no source ignores src and
// clips to dst alone. Source and destination may overlap. Monochrome sources
// drawn on colour take dst's text colour for 0 and background colour for 1;
// colour sources drawn on monochrome give 1 where they equal src's background
// colour. FALSE for no live dst, or no live src when the operation reads one.
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
