// The reference block transfer: one pixel at a time, plainly, so faster
// paths can be checked against it.

#include <cstdint>
#include <new>
#include <vector>

#include "win16/gdi/object_records.h"
#include "win16/gdi/pixel_conversion.h"
#include "win16/gdi/raster_clip.h"
#include "win16/gdi/raster_paths.h"
#include "win16/gdi/rop3.h"

using win16::gdi::DeviceContext;
using win16::gdi::Surface;

// Clips both axes, gathers the source pixels already converted to the destination's format, then
// combines brush, source and destination one pixel at a time. FALSE means a dead dst, a dead src
// that the operation reads, or no memory for the gathered pixels; in each case nothing has been
// drawn.
BOOL win16::gdi::ReferenceBitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy,
                                 DWORD rop) {
    const DeviceContext* destination = win16::gdi::LookupDeviceContext(dst);
    if (destination == nullptr)
        return FALSE;
    const BYTE index = win16::gdi::Rop3Index(rop);
    const win16::gdi::Rop3Operands operands = win16::gdi::kRop3Table[index];
    const DeviceContext* source = nullptr;
    // An operation that reads no source leaves src unexamined, so a pure pattern fill works with
    // src 0.
    if (operands.source) {
        source = win16::gdi::LookupDeviceContext(src);
        if (source == nullptr)
            return FALSE;
    }
    const win16::gdi::BrushObject* brush =
        operands.pattern ? win16::gdi::LookupBrush(destination->brush) : nullptr;
    // Tested after the handles, so an empty transfer still fails on a dead one. Negative sizes
    // draw nothing; they do not mirror.
    if (w <= 0 || h <= 0)
        return TRUE;

    Surface& to = win16::gdi::SurfaceOf(*destination);
    const Surface* from = source ? &win16::gdi::SurfaceOf(*source) : nullptr;
    // Both spans count offsets into the transfer, not surface coordinates, so one i serves x + i
    // and sx + i alike. With x = -3 the first column on the surface is i = 3.
    const win16::gdi::ClipSpan columns =
        win16::gdi::ClipAxis(w, x, to.Width(), from != nullptr, sx, from ? from->Width() : 0);
    const win16::gdi::ClipSpan rows =
        win16::gdi::ClipAxis(h, y, to.Height(), from != nullptr, sy, from ? from->Height() : 0);
    if (columns.first >= columns.last || rows.first >= rows.last)
        return TRUE;

    // The source pixels, converted, are read before any is written, which
    // makes overlapping blits within one surface come out right.
    const long long width = columns.last - columns.first;
    std::vector<std::uint32_t> converted;
    if (from != nullptr) {
        try {
            converted.resize(std::size_t(width * (rows.last - rows.first)));
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
        std::size_t at = 0;
        for (long long j = rows.first; j < rows.last; ++j)
            for (long long i = columns.first; i < columns.last; ++i)
                converted[at++] =
                    win16::gdi::ConvertSourcePixel(from->Pixel(int(sx + i), int(sy + j)), *source,
                                                   from->Format(), *destination, to.Format());
    }

    const std::uint32_t mask = win16::gdi::PixelMask(to.Format());
    // Starts again at 0 and walks rows and columns as the gathering loop did; the two orders must
    // stay the same for at++ to meet the right pixel.
    std::size_t at = 0;
    for (long long j = rows.first; j < rows.last; ++j) {
        for (long long i = columns.first; i < columns.last; ++i) {
            const int px = int(x + i);
            const int py = int(y + j);
            const std::uint32_t p =
                brush ? win16::gdi::BrushPixel(*brush, *destination, to.Format(), px, py) : 0;
            const std::uint32_t s = from ? converted[at++] : 0;
            const std::uint32_t d = operands.destination ? to.Pixel(px, py) : 0;
            // An inverting operation can set bits beyond the pixel's format; the mask drops them.
            to.SetPixel(px, py, win16::gdi::ApplyRop3(index, p, s, d) & mask);
        }
    }
    return TRUE;
}
