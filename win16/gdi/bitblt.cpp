#include "win16/gdi/bitblt.h"

#include "win16/gdi/raster_paths.h"

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
    if (win16::gdi::FastPathsEnabled() && win16::gdi::FastBitBlt(dst, x, y, w, h, src, sx, sy, rop))
        return TRUE;
    return win16::gdi::ReferenceBitBlt(dst, x, y, w, h, src, sx, sy, rop);
}
