#pragma once

// Many rectangle copies and fills onto one surface in a single call, for
// frames built from many narrow pieces.

#include "win16/gdi/gdi_types.h"

// One rectangle of a batch: the w x h pixels at (x, y) of the destination
// take the source's pixels at (sx, sy) on, or, when brush is not 0, that
// brush (sx and sy are then unused).
struct BLTPIECE {
    int x;
    int y;
    int w;
    int h;
    int sx;
    int sy;
    HBRUSH brush;
};

// Draws the pieces as BitBlt(dst, x, y, w, h, src, sx, sy, SRCCOPY) and
// FillRect(dst, {x, y, x + w, y + h}, brush) would, one after another in the
// order given. src is only read when a piece copies. FALSE, with nothing
// drawn, for no live dst, a negative count or no pieces to read, a brush that
// is not live, or no live src when a piece copies.
BOOL PieceBlt(HDC dst, HDC src, const BLTPIECE* pieces, int count);
