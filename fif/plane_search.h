#pragma once

// The encoder's work on one plane: for every block of every size, the best
// few maps found by a nearest-neighbour search among the domain shapes; then,
// for a given trade of error against bits, the partition and maps that cost
// least.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "fif/plane_syntax.h"

namespace fif {

struct SearchOptions {
    int threads = 1;
    bool isometries = false;
    // Blocks whose flat error is below what a domain's bits cost at this
    // trade are not searched: the smallest trade the caller will ask for.
    float lambda = 1;
    std::function<void(double)> progress;
};

class PlaneSearch {
public:
    // plane: layout.padded_width x layout.padded_height samples.
    PlaneSearch(std::vector<float> plane, const PlaneLayout& layout, const SearchOptions& options);

    // The partition and maps minimising error + lambda * bits, in coding order.
    std::vector<RangeCode> Choose(float lambda) const;

private:
    static constexpr int kKeep = 3;

    struct Candidate {
        float error;
        float bits;
        std::uint32_t domain_x;
        std::uint32_t domain_y;
        std::int8_t scale;
        std::uint8_t iso;
    };

    struct Block {
        float flat_error = 0;
        float exact_mean = 0;
        std::uint8_t mean = 0;
        std::uint8_t count = 0;
        std::array<Candidate, kKeep> candidates;
    };

    struct Level {
        std::uint32_t wide = 0;
        std::uint32_t high = 0;
        std::vector<Block> blocks;
    };

    void SearchLevel(int log, const SearchOptions& options);
    float Best(std::uint32_t x, std::uint32_t y, int log, float lambda,
               std::vector<RangeCode>& out) const;

    std::vector<float> plane_;
    std::vector<float> half_;  // The plane averaged over 2 x 2.
    PlaneLayout layout_;
    std::array<Level, kMaxLog + 1> levels_;
};

}  // namespace fif
