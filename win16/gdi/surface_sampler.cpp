/*
 * Supplies blits with pixels read from a device context's surface. TransferFromSurface picks the
 * surface to read and decides whether blocks are combined, then passes the sampler to Transfer.
 * PrepareColumns has to run before GatherRow, which reads through the offsets stored there.
 */
#include "win16/gdi/surface_sampler.h"

#include <algorithm>
#include <new>
#include <optional>

#include "win16/gdi/blit_transfer.h"
#include "win16/gdi/gather_words.h"

namespace win16::gdi {

std::uint32_t SurfaceSampler::Combined(const Row& row, long long first, long long last) const {
    const long long x0 = std::max(first, 0LL);
    const long long y0 = std::max(row.first, 0LL);
    const long long x1 = std::min(last, static_cast<long long>(from_.Width()));
    const long long y1 = std::min(row.last, static_cast<long long>(from_.Height()));
    // Starts from the value that leaves the operation unchanged, 1 for AND and 0 for OR, so a
    // block wholly outside the surface yields just that value.
    std::uint32_t value = keep_black_ ? 1u : 0u;
    for (long long y = y0; y < y1; ++y)
        for (long long x = x0; x < x1; ++x)
            value = keep_black_ ? (value & from_.Pixel(int(x), int(y)))
                                : (value | from_.Pixel(int(x), int(y)));
    return value;
}

void SurfaceSampler::PrepareColumns(const std::vector<int>& columns) {
    offsets_ = WordOffsets(columns);
}

void SurfaceSampler::GatherRow(int y, std::uint8_t* out) {
    // Nothing checks y here, so the caller keeps it within the surface's rows.
    const std::uint8_t* in =
        from_.Bytes().data() + std::size_t(y) * std::size_t(from_.WidthBytes());
    GatherWords(in, offsets_.data(), offsets_.size(), 0xFFFFFFFF, out);
}

BOOL TransferFromSurface(const BlitSetup& setup, const StretchAxis& ax, const StretchAxis& ay) {
    try {
        if (setup.source == nullptr) {
            Transfer<SurfaceSampler>(setup, nullptr, ax, ay);
            return TRUE;
        }
        const Surface* from = &SurfaceOf(*setup.source);
        std::optional<Surface> copy;
        // The copy lives in the optional until the transfer has ended. If there is no memory for
        // it, the catch below returns FALSE before anything is drawn.
        if (from == setup.to) {
            copy.emplace(*from);
            from = &*copy;
        }
        // Shrinking along one axis is enough: 100 source columns onto 50 combine even when the
        // rows match one to one.
        const bool shrinks = ax.source_length > ax.length || ay.source_length > ay.length;
        const int mode = setup.destination->stretch_mode;
        SurfaceSampler source(
            *from, *setup.source, *setup.destination, setup.to->Format(),
            shrinks && from->Format() == PixelFormat::Mono1 && mode != COLORONCOLOR,
            mode == BLACKONWHITE);
        Transfer(setup, &source, ax, ay);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

}  // namespace win16::gdi
