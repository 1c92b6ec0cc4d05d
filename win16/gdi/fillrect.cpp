/*
 * Tries the fast fill first; if that is off or declines, the reference fill decides.
 */
#include "win16/gdi/fillrect.h"

#include "win16/gdi/raster_paths.h"

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (win16::gdi::FastPathsEnabled() && win16::gdi::FastFillRect(dc, rect, brush))
        return 1;
    return win16::gdi::ReferenceFillRect(dc, rect, brush);
}
