#pragma once

// The picture as the encoder codes it: a grey plane, or luma and two chroma
// planes at half the width and height.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "fif/plane_syntax.h"

namespace fif {

struct Planes {
    int count = 1;
    std::array<std::vector<float>, 3> samples;  // Rows of width[p].
    std::array<std::uint32_t, 3> width{};
    std::array<std::uint32_t, 3> height{};
};

// pixels: h rows of w * channels bytes, channels 1 or 3.
Planes SplitPlanes(std::span<const std::uint8_t> pixels, std::uint32_t w, std::uint32_t h,
                   int channels);

// The plane padded to its layout by repeating the last column and row.
std::vector<float> PadPlane(const std::vector<float>& plane, const PlaneLayout& layout);

}  // namespace fif
