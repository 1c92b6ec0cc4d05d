/*
 * Copies a block of pixels unscaled, by a fast path where one applies and by the general transfer
 * otherwise.
 */
#include "win16/gdi/bitblt.h"

#include "win16/gdi/blit_setup.h"
#include "win16/gdi/raster_paths.h"
#include "win16/gdi/surface_sampler.h"

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
    const std::optional<win16::gdi::BlitSetup> setup = win16::gdi::SetUpBlit(dst, src, rop);
    if (!setup)
        return FALSE;
    // Comes after the setup, so an empty block still fails on a bad context.
    if (w <= 0 || h <= 0)
        return TRUE;
    // FastBitBlt returns false before writing anything.
    if (win16::gdi::FastPathsEnabled() && win16::gdi::FastBitBlt(*setup, x, y, w, h, sx, sy))
        return TRUE;
    // Unscaled, so each destination pixel shows the source pixel at its offset.
    return win16::gdi::TransferFromSurface(*setup, win16::gdi::StretchAxis::Make(x, w, sx, w),
                                           win16::gdi::StretchAxis::Make(y, h, sy, h));
}
