#pragma once

// Reducing a true-colour picture to an 8-bit one with its own colour table.

#include <cstdint>
#include <span>
#include <vector>

namespace resources {

struct IndexedPicture {
    std::vector<std::uint32_t> table;   // 0x00RRGGBB, at most 256
    std::vector<std::uint8_t> indices;  // one per pixel
};

// Splits the picture's colours into at most colours boxes, each cut at the
// median of its widest channel; every pixel takes its nearest table colour.
IndexedPicture MedianCut(std::span<const std::uint32_t> pixels, int colours);

}  // namespace resources
