#pragma once

// The domains of one block size: every lattice position whose square of
// twice the block's side fits in the plane, measured on the half-size plane
// where it lines up sample for sample with a range.

#include <cstdint>
#include <vector>

#include "fif/plane_syntax.h"

namespace fif {

struct Domain {
    std::uint32_t x;  // Top left in samples of the padded plane.
    std::uint32_t y;
    float norm;  // Squared length of the mean-free half-size block.
};

struct DomainPool {
    std::uint32_t step = 0;  // DomainStep of the level.
    std::uint32_t across = 0;
    std::uint32_t down = 0;
    std::vector<Domain> all;  // across x down lattice positions, in rows.
    // The positions' shapes a dimension at a time: kShapeDims planes of
    // across x down, so that neighbours along a row are compared side by side.
    std::vector<float> shape_planes;
    std::vector<std::uint8_t> keep;  // 1 where a position has a shape and some contrast.
    std::vector<Domain> kept;        // Those positions, in order,
    std::vector<float> kept_shapes;  // and their shapes: the points of the shape tree.
};

// half: the padded plane averaged over 2 x 2. Empty when no domain fits.
[[nodiscard]] DomainPool BuildDomainPool(const std::vector<float>& half, const PlaneLayout& layout,
                                         int log, int threads);

}  // namespace fif
