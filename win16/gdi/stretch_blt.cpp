// Scaled transfers between device contexts: a per-pixel reference path that
// handles every case, a mapped path that does the same from precomputed
// column and row maps, and a copying fast path for colour to colour.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "win16/gdi/object_records.h"
#include "win16/gdi/pixel_conversion.h"
#include "win16/gdi/rop3.h"
#include "win16/gdi/stretch.h"
#include "win16/gdi/stretch_internal.h"

using win16::gdi::AxisMap;
using win16::gdi::DeviceContext;
using win16::gdi::PixelFormat;
using win16::gdi::StretchAxis;
using win16::gdi::Surface;

namespace {

struct Transfer {
    Surface& to;
    const DeviceContext& destination;
    const Surface* from;
    const DeviceContext* source;
    const win16::gdi::BrushObject* brush;
    BYTE index;
    bool reads_destination;
    // Shrinking a monochrome source combines the dropped pixels; colour
    // sources take every mode as COLORONCOLOR, since combining colour values
    // bit by bit gives colours that are in neither picture.
    bool combines;
    bool keep_black;
};

// The raw source pixel, or the block around it combined: AND keeps black
// (0), OR keeps white.
std::uint32_t RawSample(const Transfer& t, int sx, int sy, long long x0, long long x1, long long y0,
                        long long y1) {
    if (!t.combines)
        return t.from->Pixel(sx, sy);
    x0 = std::max(x0, 0LL);
    y0 = std::max(y0, 0LL);
    x1 = std::min(x1, static_cast<long long>(t.from->Width()));
    y1 = std::min(y1, static_cast<long long>(t.from->Height()));
    std::uint32_t value = t.keep_black ? 1u : 0u;
    for (long long y = y0; y < y1; ++y)
        for (long long x = x0; x < x1; ++x)
            value = t.keep_black ? (value & t.from->Pixel(int(x), int(y)))
                                 : (value | t.from->Pixel(int(x), int(y)));
    return value;
}

void Put(const Transfer& t, int px, int py, std::uint32_t s) {
    const PixelFormat format = t.to.Format();
    const std::uint32_t p =
        t.brush ? win16::gdi::BrushPixel(*t.brush, t.destination, format, px, py) : 0;
    const std::uint32_t d = t.reads_destination ? t.to.Pixel(px, py) : 0;
    t.to.SetPixel(px, py, win16::gdi::ApplyRop3(t.index, p, s, d) & win16::gdi::PixelMask(format));
}

std::uint32_t Converted(const Transfer& t, std::uint32_t raw) {
    return win16::gdi::ConvertSourcePixel(raw, *t.source, t.from->Format(), t.destination,
                                          t.to.Format());
}

// Every pixel worked out on its own from the axis rule.
void StretchReference(const Transfer& t, const StretchAxis& ax, const StretchAxis& ay) {
    const long long top = std::max(ay.start, 0LL);
    const long long bottom = std::min(ay.start + ay.length, (long long)t.to.Height());
    const long long left = std::max(ax.start, 0LL);
    const long long right = std::min(ax.start + ax.length, (long long)t.to.Width());
    for (long long py = top; py < bottom; ++py) {
        const long long j = py - ay.start;
        const long long sy = ay.source_start + ay.SourceOffset(j);
        for (long long px = left; px < right; ++px) {
            const long long i = px - ax.start;
            std::uint32_t s = 0;
            if (t.from != nullptr) {
                const long long sx = ax.source_start + ax.SourceOffset(i);
                if (!t.from->Contains(sx, sy))
                    continue;
                s = Converted(t, RawSample(t, int(sx), int(sy), ax.source_start + ax.BlockFirst(i),
                                           ax.source_start + ax.BlockLast(i),
                                           ay.source_start + ay.BlockFirst(j),
                                           ay.source_start + ay.BlockLast(j)));
            }
            Put(t, int(px), int(py), s);
        }
    }
}

void StretchMapped(const Transfer& t, const AxisMap& columns, const AxisMap& rows) {
    for (long long r = 0; r < rows.Count(); ++r) {
        const int py = int(rows.first + r);
        for (long long c = 0; c < columns.Count(); ++c) {
            const int px = int(columns.first + c);
            std::uint32_t s = 0;
            if (t.from != nullptr)
                s = Converted(
                    t, RawSample(t, columns.source[c], rows.source[r], columns.block_first[c],
                                 columns.block_last[c], rows.block_first[r], rows.block_last[r]));
            Put(t, px, py, s);
        }
    }
}

// Colour to colour, source copied: each row gathered through the column map,
// or copied whole from the row above when both show the same source row.
void StretchCopyColour(const Surface& from, Surface& to, const AxisMap& columns,
                       const AxisMap& rows) {
    const std::size_t count = std::size_t(columns.Count());
    const std::vector<std::uint32_t> offsets = win16::gdi::WordOffsets(columns.source);
    const std::uint8_t* source_bytes = from.Bytes().data();
    std::uint8_t* bytes = to.Bytes().data();
    const std::size_t source_stride = std::size_t(from.WidthBytes());
    const std::size_t stride = std::size_t(to.WidthBytes());
    const std::uint8_t* previous = nullptr;
    int previous_row = -1;
    for (long long r = 0; r < rows.Count(); ++r) {
        std::uint8_t* out =
            bytes + std::size_t(rows.first + r) * stride + std::size_t(columns.first) * 4;
        const int sy = rows.source[r];
        if (sy == previous_row) {
            std::memcpy(out, previous, count * 4);
        } else {
            win16::gdi::GatherWords(source_bytes + std::size_t(sy) * source_stride, offsets.data(),
                                    count, 0xFFFFFFFF, out);
        }
        previous = out;
        previous_row = sy;
    }
}

}  // namespace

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
    const DeviceContext* destination = win16::gdi::LookupDeviceContext(dst);
    if (destination == nullptr)
        return FALSE;
    const BYTE index = win16::gdi::Rop3Index(rop);
    const win16::gdi::Rop3Operands operands = win16::gdi::kRop3Table[index];
    const DeviceContext* source = nullptr;
    if (operands.source) {
        source = win16::gdi::LookupDeviceContext(src);
        if (source == nullptr)
            return FALSE;
    }
    if (w == 0 || h == 0 || (source != nullptr && (sw == 0 || sh == 0)))
        return TRUE;

    Surface& to = win16::gdi::SurfaceOf(*destination);
    const Surface* from = source ? &win16::gdi::SurfaceOf(*source) : nullptr;
    const StretchAxis ax = StretchAxis::Make(x, w, sx, sw);
    const StretchAxis ay = StretchAxis::Make(y, h, sy, sh);
    try {
        // A source drawn onto itself is read whole before any pixel is written.
        std::optional<Surface> copy;
        if (from == &to) {
            copy.emplace(*from);
            from = &*copy;
        }
        const bool shrinks =
            from != nullptr && (ax.source_length > ax.length || ay.source_length > ay.length);
        const Transfer t{
            .to = to,
            .destination = *destination,
            .from = from,
            .source = source,
            .brush = operands.pattern ? win16::gdi::LookupBrush(destination->brush) : nullptr,
            .index = index,
            .reads_destination = operands.destination,
            .combines = shrinks && from->Format() == PixelFormat::Mono1 &&
                        destination->stretch_mode != COLORONCOLOR,
            .keep_black = destination->stretch_mode == BLACKONWHITE,
        };
        if (!win16::gdi::StretchFastPaths()) {
            StretchReference(t, ax, ay);
            return TRUE;
        }
        const AxisMap columns =
            win16::gdi::MapAxis(ax, to.Width(), from != nullptr, from ? from->Width() : 0);
        const AxisMap rows =
            win16::gdi::MapAxis(ay, to.Height(), from != nullptr, from ? from->Height() : 0);
        if (columns.Count() <= 0 || rows.Count() <= 0)
            return TRUE;
        if (index == win16::gdi::Rop3Index(SRCCOPY) && from != nullptr &&
            from->Format() == PixelFormat::Xrgb32 && to.Format() == PixelFormat::Xrgb32)
            StretchCopyColour(*from, to, columns, rows);
        else
            StretchMapped(t, columns, rows);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}
