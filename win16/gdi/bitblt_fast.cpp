// Fast block transfers for the operations that combine only source and
// destination with copy, and, or, xor and inverted copy, in every pairing of
// colour and monochrome surfaces.

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

#include "win16/gdi/object_records.h"
#include "win16/gdi/pixel_conversion.h"
#include "win16/gdi/raster_clip.h"
#include "win16/gdi/raster_paths.h"
#include "win16/gdi/raster_rows.h"
#include "win16/gdi/rop3.h"

namespace win16::gdi {
namespace {

std::optional<RowOp> RowOpOf(BYTE index) {
    switch (index) {
        case Rop3Index(SRCCOPY):
            return RowOp::Copy;
        case Rop3Index(SRCAND):
            return RowOp::And;
        case Rop3Index(SRCPAINT):
            return RowOp::Or;
        case Rop3Index(SRCINVERT):
            return RowOp::Xor;
        case Rop3Index(NOTSRCCOPY):
            return RowOp::NotCopy;
        default:
            return std::nullopt;
    }
}

// The clipped transfer: width x height pixels from (sx, sy) to (dx, dy).
struct Transfer {
    long long dx, dy, sx, sy, width, height;
    // Rows go bottom up when the destination lies below an overlapping source.
    bool upward;
};

std::uint32_t* ColourRow(Surface& surface, long long y) {
    return reinterpret_cast<std::uint32_t*>(surface.Bytes().data() +
                                            std::size_t(y) * std::size_t(surface.WidthBytes()));
}

const std::uint32_t* ColourRow(const Surface& surface, long long y) {
    return reinterpret_cast<const std::uint32_t*>(
        surface.Bytes().data() + std::size_t(y) * std::size_t(surface.WidthBytes()));
}

std::uint8_t* MonoRow(Surface& surface, long long y) {
    return surface.Bytes().data() + std::size_t(y) * std::size_t(surface.WidthBytes());
}

const std::uint8_t* MonoRow(const Surface& surface, long long y) {
    return surface.Bytes().data() + std::size_t(y) * std::size_t(surface.WidthBytes());
}

template <typename Draw>
void EachRow(const Transfer& t, Draw draw) {
    for (long long r = 0; r < t.height; ++r) {
        const long long j = t.upward ? t.height - 1 - r : r;
        draw(t.dy + j, t.sy + j);
    }
}

bool ColourToColour(RowOp op, Surface& to, const Surface& from, const Transfer& t) {
    // Only a copy is done in place: the other operations read each source
    // pixel after writing the destination pixel before it.
    if (&to == &from && op != RowOp::Copy)
        return false;
    // The show puts its whole unchanged work surface on the window every
    // tick while a picture holds; the stamps tell when that copies nothing new.
    if (op == RowOp::Copy && t.dx == 0 && t.dy == 0 && t.sx == 0 && t.sy == 0 &&
        t.width == to.Width() && t.height == to.Height() && to.SameShape(from)) {
        to.CopyWhole(from);
        return true;
    }
    // Whole rows of equally wide surfaces lie end to end: one run.
    if (t.width == to.Width() && t.width == from.Width()) {
        CombineColourRow(op, ColourRow(to, t.dy), ColourRow(from, t.sy),
                         std::size_t(t.width * t.height));
        return true;
    }
    // Rows landing on a surface too large for the cache are gone from it
    // before they are read again, however small their own transfer: the
    // sliding effects build each frame from many narrow pieces.
    const std::size_t whole = std::max(std::size_t(t.width * t.height),
                                       std::size_t(to.Width()) * std::size_t(to.Height())) *
                              4;
    EachRow(t, [&](long long dy, long long sy) {
        CombineColourRow(op, ColourRow(to, dy) + t.dx, ColourRow(from, sy) + t.sx,
                         std::size_t(t.width), whole);
    });
    FinishRows();
    return true;
}

bool MonoToColour(RowOp op, Surface& to, const Surface& from, const Transfer& t,
                  const DeviceContext& destination) {
    const std::uint32_t zero = PixelOfColour(destination.text_colour);
    const std::uint32_t one = PixelOfColour(destination.background_colour);
    EachRow(t, [&](long long dy, long long sy) {
        ExpandMonoRow(op, ColourRow(to, dy) + t.dx, MonoRow(from, sy), t.sx, std::size_t(t.width),
                      zero, one);
    });
    return true;
}

bool MonoToMono(RowOp op, Surface& to, const Surface& from, const Transfer& t) {
    const bool backward = &to == &from && t.dx > t.sx;
    EachRow(t, [&](long long dy, long long sy) {
        CombineMonoRow(op, MonoRow(to, dy), to.WidthBytes(), t.dx, MonoRow(from, sy),
                       from.WidthBytes(), t.sx, t.width, backward);
    });
    return true;
}

bool ColourToMono(RowOp op, Surface& to, const Surface& from, const Transfer& t,
                  const DeviceContext& source) {
    std::vector<std::uint8_t> line;
    try {
        line.resize(std::size_t((t.width + 7) / 8));
    } catch (const std::bad_alloc&) {
        return false;
    }
    const std::uint32_t background = PixelOfColour(source.background_colour);
    EachRow(t, [&](long long dy, long long sy) {
        ReduceColourRow(line.data(), ColourRow(from, sy) + t.sx, std::size_t(t.width), background);
        CombineMonoRow(op, MonoRow(to, dy), to.WidthBytes(), t.dx, line.data(),
                       (long long)line.size(), 0, t.width, false);
    });
    return true;
}

}  // namespace

bool FastBitBlt(const BlitSetup& setup, int x, int y, int w, int h, int sx, int sy) {
    // Every operation covered reads a source, so setup has its context.
    const std::optional<RowOp> op = RowOpOf(setup.index);
    if (!op)
        return false;
    const DeviceContext& destination = *setup.destination;
    const DeviceContext& source = *setup.source;
    Surface& to = *setup.to;
    const Surface& from = SurfaceOf(source);
    const ClipSpan columns = ClipAxis(w, x, to.Width(), true, sx, from.Width());
    const ClipSpan rows = ClipAxis(h, y, to.Height(), true, sy, from.Height());
    if (columns.first >= columns.last || rows.first >= rows.last)
        return true;
    const Transfer t{.dx = x + columns.first,
                     .dy = y + rows.first,
                     .sx = sx + columns.first,
                     .sy = sy + rows.first,
                     .width = columns.last - columns.first,
                     .height = rows.last - rows.first,
                     .upward = &to == &from && y > sy};
    const bool mono_to = to.Format() == PixelFormat::Mono1;
    const bool mono_from = from.Format() == PixelFormat::Mono1;
    if (!mono_to && !mono_from)
        return ColourToColour(*op, to, from, t);
    if (!mono_to)
        return MonoToColour(*op, to, from, t, destination);
    if (mono_from)
        return MonoToMono(*op, to, from, t);
    return ColourToMono(*op, to, from, t, source);
}

}  // namespace win16::gdi
