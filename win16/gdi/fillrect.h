#pragma once

// Filling rectangles with a brush.

#include "win16/gdi/gdi_types.h"

// Paints [left, right) x [top, bottom), clipped to the surface; an empty
// rectangle changes nothing. 0 when dc or brush is not live or rect is null.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
