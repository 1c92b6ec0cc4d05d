/*
 * Draws device-independent bitmaps held in memory, scaled, onto a device context. The three entry
 * points differ in how much they know about the size of the data: each opens a DibReader on the
 * header, attaches the rows and hands over to Draw, which builds the axes and runs the transfer.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>

#include "win16/gdi/blit_setup.h"
#include "win16/gdi/blit_transfer.h"
#include "win16/gdi/dib_sampler.h"
#include "win16/gdi/stretch_checked.h"

using win16::gdi::DeviceContext;
using win16::gdi::DibReader;
using win16::gdi::StretchAxis;

namespace {

// Draws from a checked reader with its bits attached. Returns the source
// rectangle's height, as Windows does, however much of it clipping leaves.
int Draw(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
         const DibReader& reader, DWORD rop) {
    const std::optional<win16::gdi::BlitSetup> setup = win16::gdi::SetUpBlit(dc, rop);
    if (!setup || w == 0 || h == 0 || sw == 0 || sh == 0)
        return 0;
    const StretchAxis ax = StretchAxis::Make(x, w, sx, sw);
    // For a bottom-up bitmap 100 rows high, sy 10 and sh 20 start at 10 from the bottom, which
    // becomes 100 - (10 + 20) = 70 from the top. The mirror flag stays as Make set it.
    StretchAxis ay = StretchAxis::Make(y, h, sy, sh);
    // Bottom-up rows are counted from the bottom, so the rectangle is turned
    // over into rows from the top; the picture itself stays upright.
    if (reader.BottomUp())
        ay.source_start = reader.Height() - (ay.source_start + ay.source_length);
    // A negative sh yields its magnitude, and the most negative int has length 2^31, one more than
    // an int holds, hence the clamp.
    const int lines = int(std::min<long long>(ay.source_length, std::numeric_limits<int>::max()));
    try {
        if (setup->operands.source) {
            win16::gdi::DibSampler source(reader, setup->to->Format());
            win16::gdi::Transfer(*setup, &source, ax, ay);
        } else {
            // The sampler type is spelled out because nullptr gives the template nothing to deduce
            // it from.
            win16::gdi::Transfer<win16::gdi::DibSampler>(*setup, nullptr, ax, ay);
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return lines;
}

// Runs before Draw has checked dc, so a dead context must give a null palette here.
const win16::gdi::PaletteObject* PaletteOf(HDC dc) {
    const DeviceContext* context = win16::gdi::LookupDeviceContext(dc);
    return context ? win16::gdi::LookupPalette(context->palette) : nullptr;
}

}  // namespace

int StretchDIBits(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    // No size is known here, so the limit passed to Open is the largest there is.
    std::optional<DibReader> reader =
        DibReader::Open(info, std::numeric_limits<std::size_t>::max(), usage, PaletteOf(dc));
    if (!reader || bits == nullptr)
        return 0;
    reader->Attach(static_cast<const std::uint8_t*>(bits));
    return Draw(dc, x, y, w, h, sx, sy, sw, sh, *reader, rop);
}

namespace win16::gdi {

int StretchDIBitsChecked(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                         const void* bits, std::size_t bits_size, const void* info,
                         std::size_t info_size, UINT usage, DWORD rop) {
    std::optional<DibReader> reader = DibReader::Open(info, info_size, usage, PaletteOf(dc));
    if (!reader || bits == nullptr || bits_size < reader->ImageBytes())
        return 0;
    reader->Attach(static_cast<const std::uint8_t*>(bits));
    return Draw(dc, x, y, w, h, sx, sy, sw, sh, *reader, rop);
}

int StretchPackedDib(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                     const void* packed, std::size_t size, UINT usage, DWORD rop) {
    std::optional<DibReader> reader = DibReader::Open(packed, size, usage, PaletteOf(dc));
    // The unsigned subtraction relies on Open accepting only headers that lie within size.
    if (!reader || size - reader->HeaderBytes() < reader->ImageBytes())
        return 0;
    reader->Attach(static_cast<const std::uint8_t*>(packed) + reader->HeaderBytes());
    return Draw(dc, x, y, w, h, sx, sy, sw, sh, *reader, rop);
}

}  // namespace win16::gdi
