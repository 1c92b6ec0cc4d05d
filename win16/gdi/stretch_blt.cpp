/*
 * Scales a rectangle from one device context to another. SetUpBlit resolves both contexts and the
 * operation, each axis becomes a StretchAxis, and TransferFromSurface draws from the two. The
 * stretch mode is state of the device context.
 */
#include <optional>

#include "win16/gdi/blit_setup.h"
#include "win16/gdi/stretch.h"
#include "win16/gdi/surface_sampler.h"

using win16::gdi::DeviceContext;

int SetStretchBltMode(HDC dc, int mode) {
    DeviceContext* context = win16::gdi::LookupDeviceContext(dc);
    if (context == nullptr || mode < BLACKONWHITE || mode > COLORONCOLOR)
        return 0;
    const int previous = context->stretch_mode;
    context->stretch_mode = mode;
    return previous;
}

int GetStretchBltMode(HDC dc) {
    const DeviceContext* context = win16::gdi::LookupDeviceContext(dc);
    return context != nullptr ? context->stretch_mode : 0;
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop) {
    const std::optional<win16::gdi::BlitSetup> setup = win16::gdi::SetUpBlit(dst, src, rop);
    if (!setup)
        return FALSE;
    // An empty rectangle counts as success with nothing drawn. The source sizes matter only when
    // the setup carries a source surface.
    if (w == 0 || h == 0 || (setup->source != nullptr && (sw == 0 || sh == 0)))
        return TRUE;
    return win16::gdi::TransferFromSurface(*setup, win16::gdi::StretchAxis::Make(x, w, sx, sw),
                                           win16::gdi::StretchAxis::Make(y, h, sy, sh));
}
