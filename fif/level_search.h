#pragma once

// The search of one block size of a plane: for every range block, its flat
// error and the few cheapest maps from the domain blocks of twice its side,
// found among the nearby domains and by a nearest-neighbour search of their
// shapes.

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

// Maps kept per range block: enough for the choice at any larger trade.
inline constexpr int kKeep = 3;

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
    std::array<Candidate, kKeep> candidates;  // The cheapest first.
};

struct Level {
    std::uint32_t wide = 0;
    std::uint32_t high = 0;
    std::vector<Block> blocks;  // Rows of `wide`.
};

// plane: layout.padded_width x layout.padded_height samples; half: the plane
// averaged over 2 x 2.
[[nodiscard]] Level SearchLevel(const std::vector<float>& plane, const std::vector<float>& half,
                                const PlaneLayout& layout, int log, const SearchOptions& options);

}  // namespace fif
