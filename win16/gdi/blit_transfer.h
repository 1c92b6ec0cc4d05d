#pragma once

// The one transfer behind BitBlt, StretchBlt and StretchDIBits. Each
// destination pixel that the axes map inside both surfaces combines the
// brush, itself and the source pixel a sampler gives for it. With the fast
// paths off every pixel is worked out alone from the axis rule; on, the axes
// are mapped once, and a plain copy onto colour gathers whole rows.

#include <concepts>
#include <cstdint>
#include <vector>

#include "win16/gdi/blit_setup.h"
#include "win16/gdi/stretch_axis.h"

namespace win16::gdi {

// A source of pixels already in the destination's format. A shrinking
// transfer hands it the block [first, last) of source pixels that each
// destination pixel stands for, along each axis, which a sampler may combine.
template <typename S>
concept BlitSampler = requires(S sampler, const S& reader, const typename S::Row& row, int at,
                               long long first, long long last, PixelFormat format,
                               const std::vector<int>& columns, std::uint8_t* out) {
    { reader.Width() } -> std::convertible_to<int>;
    { reader.Height() } -> std::convertible_to<int>;
    { reader.RowAt(at, first, last) } -> std::same_as<typename S::Row>;
    { reader.At(row, at, first, last) } -> std::same_as<std::uint32_t>;
    // Whether a plain copy into a surface of format may take GatherRow.
    { reader.GathersInto(format) } -> std::same_as<bool>;
    // Readies GatherRow for these source columns; may throw std::bad_alloc.
    sampler.PrepareColumns(columns);
    // The prepared columns of source row at, as colour pixels, into out.
    sampler.GatherRow(at, out);
};

// source is nullptr when the operation reads none. Throws std::bad_alloc
// when memory runs out, having drawn nothing.
template <BlitSampler Sampler>
void Transfer(const BlitSetup& setup, Sampler* source, const StretchAxis& ax,
              const StretchAxis& ay);

}  // namespace win16::gdi
