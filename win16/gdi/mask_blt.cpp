/*
 * Checks the handles of a masked transfer, splits its operation code into foreground and
 * background indices, and hands the result to the fast path or, if that declines, to the
 * pixel-by-pixel one.
 */
#include "win16/gdi/mask_blt.h"

#include "win16/gdi/bitblt.h"
#include "win16/gdi/mask_blt_setup.h"
#include "win16/gdi/raster_paths.h"
#include "win16/gdi/rop3.h"

BOOL MaskBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, HBITMAP mask, int mx,
             int my, DWORD rop) {
    using namespace win16::gdi;
    if (mask == 0)
        return BitBlt(dst, x, y, w, h, src, sx, sy, rop & 0x00FFFFFF);
    const DeviceContext* destination = LookupDeviceContext(dst);
    const BitmapObject* bits = LookupBitmap(mask);
    if (destination == nullptr || bits == nullptr || bits->surface.Format() != PixelFormat::Mono1)
        return FALSE;
    // A rop of 0xAACC0020 gives fore 0xCC, the source, and back 0xAA, the destination kept.
    MaskBlitSetup setup{.destination = destination,
                        .to = &SurfaceOf(*destination),
                        .mask = &bits->surface,
                        .fore = Rop3Index(rop),
                        .back = BYTE(rop >> 24)};
    const Rop3Operands fore = kRop3Table[setup.fore];
    const Rop3Operands back = kRop3Table[setup.back];
    // src is looked up only when an operation reads it, so it may be 0 otherwise.
    if (fore.source || back.source) {
        setup.source = LookupDeviceContext(src);
        if (setup.source == nullptr)
            return FALSE;
    }
    if (fore.pattern || back.pattern)
        setup.brush = LookupBrush(destination->brush);
    // Tested after the handles, so an empty transfer with a bad handle still fails.
    if (w <= 0 || h <= 0)
        return TRUE;
    if (FastPathsEnabled() && FastMaskBlt(setup, x, y, w, h, sx, sy, mx, my))
        return TRUE;
    return ReferenceMaskBlt(setup, x, y, w, h, sx, sy, mx, my);
}
