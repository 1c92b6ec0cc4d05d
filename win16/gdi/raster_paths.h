#pragma once

// The two ways this layer draws. The reference paths go one pixel at a time
// and are plainly correct; the fast paths cover the transfers and fills the
// show makes over whole screens. A fast path declines anything it does not
// cover, which then takes the reference path, so turning the fast paths off
// lets tests compare the two. Every block transfer, scaled or not, has its
// reference in the per-pixel blit transfer.

#include "win16/gdi/blit_setup.h"
#include "win16/gdi/gdi_types.h"
#include "win16/gdi/mask_blt_setup.h"
#include "win16/gdi/piece_blt.h"

namespace win16::gdi {

// FillRect and MaskBlt (w and h positive), drawn pixel by pixel.
int ReferenceFillRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL ReferenceMaskBlt(const MaskBlitSetup& setup, int x, int y, int w, int h, int sx, int sy,
                      int mx, int my);
// PieceBlt once its handles are checked: each piece by BitBlt or FillRect.
void ReferencePieceBlt(HDC dst, HDC src, const BLTPIECE* pieces, int count);

// Draw as BitBlt (w and h positive) and FillRect do and return true, or
// return false having drawn nothing when the call is not one they cover.
bool FastBitBlt(const BlitSetup& setup, int x, int y, int w, int h, int sx, int sy);
bool FastFillRect(HDC dc, const RECT* rect, HBRUSH brush);
// PieceBlt's pieces with their handles checked, in one pass along the rows.
bool FastPieceBlt(HDC dst, HDC src, const BLTPIECE* pieces, int count);
bool FastMaskBlt(const MaskBlitSetup& setup, int x, int y, int w, int h, int sx, int sy, int mx,
                 int my);

// The one switch of every fast path; on from the start.
void SetFastPathsEnabled(bool enabled);
bool FastPathsEnabled();

}  // namespace win16::gdi
