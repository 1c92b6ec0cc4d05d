#pragma once

// A plane's partition and maps as they stand in the payload: range blocks
// of a quadtree in coding order, each with its mean and, unless it is flat,
// its scale, isometry and domain block.

#include <cstdint>
#include <vector>

#include "fif/container.h"
#include "fif/range_coder.h"

namespace fif {

// Scales are kScaleSteps-ths: q / 16 with |q| <= 15 keeps every map contractive.
inline constexpr int kScaleSteps = 16;
inline constexpr int kMaxScale = 15;

struct PlaneLayout {
    std::uint32_t width = 0;  // Samples that show.
    std::uint32_t height = 0;
    std::uint32_t padded_width = 0;  // Rounded up to the smallest block.
    std::uint32_t padded_height = 0;
    int max_log = 5;
    int min_log = 2;
};

PlaneLayout MakeLayout(std::uint32_t width, std::uint32_t height, const PlaneParams& params);

struct RangeCode {
    std::uint32_t x = 0;  // Top left in samples of the padded plane.
    std::uint32_t y = 0;
    std::uint8_t log = 2;  // Side 2^log.
    std::uint8_t mean = 0;
    std::int8_t scale = 0;       // 0: flat block, no domain.
    std::uint8_t iso = 0;        // Bit 0 mirrors x, bit 1 mirrors y, bit 2 transposes.
    std::uint32_t domain_x = 0;  // Top left of the 2^(log+1) square domain.
    std::uint32_t domain_y = 0;
    // The encoder's exact block mean, from which it picks `mean`; never read
    // from or written to a file.
    float target = -1;
};

// Domains of a range of side 2^log lie on a lattice of this step.
inline std::uint32_t DomainStep(int log) {
    return log <= 3 ? 4u : 1u << (log - 1);
}

// False when codes are not a whole partition of the plane in coding order.
// Codes with a target get the mean that costs least at the trade lambda.
[[nodiscard]] bool WritePlane(RangeEncoder& coder, const PlaneLayout& layout,
                              std::vector<RangeCode>& codes, float lambda = 0);
// False when the payload cannot be this plane's.
[[nodiscard]] bool ReadPlane(RangeDecoder& coder, const PlaneLayout& layout,
                             std::vector<RangeCode>& codes);

}  // namespace fif
