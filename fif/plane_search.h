#pragma once

// The encoder's work on one plane: for every block of every size, the best
// few maps the level search finds; then, for a given trade of error against
// bits, the partition and maps that cost least.

#include <array>
#include <cstdint>
#include <vector>

#include "fif/level_search.h"
#include "fif/plane_syntax.h"

namespace fif {

class PlaneSearch {
public:
    // plane: layout.padded_width x layout.padded_height samples.
    PlaneSearch(std::vector<float> plane, const PlaneLayout& layout, const SearchOptions& options);

    // The partition and maps minimising error + lambda * bits, in coding order.
    std::vector<RangeCode> Choose(float lambda) const;

private:
    float Best(std::uint32_t x, std::uint32_t y, int log, float lambda,
               std::vector<RangeCode>& out) const;

    std::vector<float> plane_;
    std::vector<float> half_;  // The plane averaged over 2 x 2.
    PlaneLayout layout_;
    std::array<Level, kMaxLog + 1> levels_;
};

}  // namespace fif
