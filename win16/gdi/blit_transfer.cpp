/*
 * Draws a transfer whose handles are already resolved, pulling source pixels from a sampler.
 * Transfer picks one of three routes: each pixel worked out alone, the axes mapped first and then
 * each pixel combined, or whole rows gathered straight into the surface. The first two end in the
 * same per-pixel store, so they differ only in how they find coordinates.
 */
#include "win16/gdi/blit_transfer.h"

#include <algorithm>
#include <cstring>

#include "win16/gdi/dib_sampler.h"
#include "win16/gdi/pixel_conversion.h"
#include "win16/gdi/raster_paths.h"
#include "win16/gdi/surface_sampler.h"

namespace win16::gdi {
namespace {

// px and py must lie on the surface, since nothing here checks them. Brush and destination are
// read only when the operation needs them, and count as 0 otherwise.
void Put(const BlitSetup& setup, int px, int py, std::uint32_t s) {
    Surface& to = *setup.to;
    const PixelFormat format = to.Format();
    const std::uint32_t p =
        setup.brush ? BrushPixel(*setup.brush, *setup.destination, format, px, py) : 0;
    const std::uint32_t d = setup.operands.destination ? to.Pixel(px, py) : 0;
    to.SetPixel(px, py, ApplyRop3(setup.index, p, s, d) & PixelMask(format));
}

template <typename Sampler>
void EachPixel(const BlitSetup& setup, const Sampler* source, const StretchAxis& ax,
               const StretchAxis& ay) {
    // Only the loop bounds are clipped. Offsets still count from the unclipped start, so the scale
    // does not shift: with start = -5, the row at py = 0 has j = 5.
    const long long top = std::max(ay.start, 0LL);
    const long long bottom = std::min(ay.start + ay.length, (long long)setup.to->Height());
    const long long left = std::max(ax.start, 0LL);
    const long long right = std::min(ax.start + ax.length, (long long)setup.to->Width());
    for (long long py = top; py < bottom; ++py) {
        const long long j = py - ay.start;
        const long long sy = ay.source_start + ay.SourceOffset(j);
        typename Sampler::Row row{};
        if (source != nullptr) {
            // A destination row whose source row lies outside the source is left as it was, not
            // filled with 0.
            if (sy < 0 || sy >= source->Height())
                continue;
            row = source->RowAt(int(sy), ay.source_start + ay.BlockFirst(j),
                                ay.source_start + ay.BlockLast(j));
        }
        for (long long px = left; px < right; ++px) {
            const long long i = px - ax.start;
            std::uint32_t s = 0;
            if (source != nullptr) {
                const long long sx = ax.source_start + ax.SourceOffset(i);
                if (sx < 0 || sx >= source->Width())
                    continue;
                s = source->At(row, int(sx), ax.source_start + ax.BlockFirst(i),
                               ax.source_start + ax.BlockLast(i));
            }
            Put(setup, int(px), int(py), s);
        }
    }
}

// Takes coordinates from the maps without testing them, so each entry must already lie inside its
// surface. The map arrays count from 0, while first is the destination coordinate of entry 0.
template <typename Sampler>
void Mapped(const BlitSetup& setup, const Sampler* source, const AxisMap& columns,
            const AxisMap& rows) {
    for (long long r = 0; r < rows.Count(); ++r) {
        const int py = int(rows.first + r);
        typename Sampler::Row row{};
        if (source != nullptr)
            row = source->RowAt(rows.source[r], rows.block_first[r], rows.block_last[r]);
        for (long long c = 0; c < columns.Count(); ++c) {
            const std::uint32_t s = source != nullptr
                                        ? source->At(row, columns.source[c], columns.block_first[c],
                                                     columns.block_last[c])
                                        : 0;
            Put(setup, int(columns.first + c), py, s);
        }
    }
}

// A row that shows the same source row as the one above is copied from it.
template <typename Sampler>
void GatherRows(Sampler& source, Surface& to, const AxisMap& columns, const AxisMap& rows) {
    // Comes before the first write because it may throw, and a failure must leave the surface
    // untouched.
    source.PrepareColumns(columns.source);
    const std::size_t count = std::size_t(columns.Count());
    std::uint8_t* bytes = to.Bytes().data();
    const std::size_t stride = std::size_t(to.WidthBytes());
    const std::uint8_t* previous = nullptr;
    int previous_row = -1;
    for (long long r = 0; r < rows.Count(); ++r) {
        std::uint8_t* out =
            bytes + std::size_t(rows.first + r) * stride + std::size_t(columns.first) * 4;
        const int sy = rows.source[r];
        // previous_row starts at -1, which no source row equals, so the first row is gathered and
        // previous is set before it is copied from. Source rows 0, 0, 1, 1 go gather, copy,
        // gather, copy.
        if (sy == previous_row)
            std::memcpy(out, previous, count * 4);
        else
            source.GatherRow(sy, out);
        previous = out;
        previous_row = sy;
    }
}

}  // namespace

template <BlitSampler Sampler>
void Transfer(const BlitSetup& setup, Sampler* source, const StretchAxis& ax,
              const StretchAxis& ay) {
    if (!FastPathsEnabled()) {
        EachPixel(setup, source, ax, ay);
        return;
    }
    Surface& to = *setup.to;
    const bool with_source = source != nullptr;
    const AxisMap columns = MapAxis(ax, to.Width(), with_source, with_source ? source->Width() : 0);
    const AxisMap rows = MapAxis(ay, to.Height(), with_source, with_source ? source->Height() : 0);
    if (columns.Count() <= 0 || rows.Count() <= 0)
        return;
    // A plain copy needs neither brush nor old pixel, so the sampler may write the rows itself.
    // GatherRows assumes 4 bytes a pixel, so GathersInto has to refuse any other format.
    if (with_source && setup.index == Rop3Index(SRCCOPY) && source->GathersInto(to.Format()))
        GatherRows(*source, to, columns, rows);
    else
        Mapped(setup, source, columns, rows);
}

// The template's body is visible only in this source file, so each sampler type needs its line
// here for callers to link.
template void Transfer(const BlitSetup&, SurfaceSampler*, const StretchAxis&, const StretchAxis&);
template void Transfer(const BlitSetup&, DibSampler*, const StretchAxis&, const StretchAxis&);

}  // namespace win16::gdi
