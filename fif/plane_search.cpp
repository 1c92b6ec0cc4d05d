/*
 * Picks a plane's partition and maps by comparing estimated costs, error + lambda * bits. The
 * constructor searches each block size once and keeps the results, so Choose can run for several
 * lambdas without searching again. Choose visits the top blocks row by row, and Best recurses down
 * the quadtree from each, appending the winning leaves to one shared list.
 */
#include "fif/plane_search.h"

#include <limits>
#include <utility>

namespace fif {
namespace {

// Rough bit costs of the syntax, for choosing before anything is coded.
// Means cost more in small blocks, whose neighbours predict them less well.
constexpr float kMeanBits[kMaxLog + 1] = {6.0f, 6.0f, 5.5f, 5.0f, 4.5f, 4.0f, 4.0f};
constexpr float kSplitBits = 1.0f;
// Saying whether a block has a domain: most have one.
constexpr float kFlatBits = 1.5f;
constexpr float kDomainFlagBits = 0.5f;

}  // namespace

PlaneSearch::PlaneSearch(std::vector<float> plane, const PlaneLayout& layout,
                         const SearchOptions& options)
    : plane_(std::move(plane)), layout_(layout) {
    // The padded sides are multiples of 2^min_log, so with min_log at least 1 they halve without
    // remainder.
    const std::uint32_t hw = layout.padded_width / 2;
    const std::uint32_t hh = layout.padded_height / 2;
    half_.resize(std::size_t{hw} * hh);
    for (std::uint32_t y = 0; y < hh; ++y) {
        const float* a = &plane_[std::size_t{2 * y} * layout.padded_width];
        const float* b = a + layout.padded_width;
        for (std::uint32_t x = 0; x < hw; ++x) {
            half_[std::size_t{y} * hw + x] =
                0.25f * (a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1]);
        }
    }
    const int levels = layout.max_log - layout.min_log + 1;
    for (int log = layout.min_log; log <= layout.max_log; ++log) {
        levels_[log] = SearchLevel(plane_, half_, layout_, log, options);
        if (options.progress) {
            options.progress(static_cast<double>(log - layout.min_log + 1) / levels);
        }
    }
}

std::vector<RangeCode> PlaneSearch::Choose(float lambda) const {
    std::vector<RangeCode> codes;
    const std::uint32_t top = 1u << layout_.max_log;
    for (std::uint32_t y = 0; y < layout_.padded_height; y += top) {
        for (std::uint32_t x = 0; x < layout_.padded_width; x += top) {
            Best(x, y, layout_.max_log, lambda, codes);
        }
    }
    return codes;
}

float PlaneSearch::Best(std::uint32_t x, std::uint32_t y, int log, float lambda,
                        std::vector<RangeCode>& out) const {
    // A quarter wholly outside the plane costs nothing and yields no code; PlaneCoder skips the
    // same ones.
    if (x >= layout_.padded_width || y >= layout_.padded_height) {
        return 0;
    }
    const std::uint32_t n = 1u << log;
    const bool fits = x + n <= layout_.padded_width && y + n <= layout_.padded_height;
    float leaf_cost = std::numeric_limits<float>::infinity();
    RangeCode leaf;
    if (fits) {
        const Level& level = levels_[log];
        const Block& b = level.blocks[std::size_t{y / n} * level.wide + x / n];
        leaf.x = x;
        leaf.y = y;
        leaf.log = static_cast<std::uint8_t>(log);
        leaf.mean = b.mean;
        leaf.target = b.exact_mean;
        // The smallest size has no split flag in the payload, so none is charged.
        const float split_bits = log > layout_.min_log ? kSplitBits : 0.0f;
        // At log 3, above min_log, with lambda 2 and flat error 40, this is 40 + 2 * (5 + 1.5 + 1)
        // = 55. A candidate of error 10 and 12 bits costs 10 + 2 * (5 + 0.5 + 1 + 12) = 47 and
        // wins.
        leaf_cost = b.flat_error + lambda * (kMeanBits[log] + kFlatBits + split_bits);
        for (int i = 0; i < b.count; ++i) {
            const Candidate& c = b.candidates[i];
            const float cost =
                c.error + lambda * (kMeanBits[log] + kDomainFlagBits + split_bits + c.bits);
            // On a tie the block stays flat, with its default scale of 0.
            if (cost < leaf_cost) {
                leaf_cost = cost;
                leaf.scale = c.scale;
                leaf.iso = c.iso;
                leaf.domain_x = c.domain_x;
                leaf.domain_y = c.domain_y;
            }
        }
        if (log == layout_.min_log) {
            out.push_back(leaf);
            return leaf_cost;
        }
    }
    const std::size_t mark = out.size();
    const std::uint32_t h = n / 2;
    // The quarters must follow PlaneCoder's order, or WritePlane rejects the codes. A block
    // reaching past the edge has to split, so it pays for no flag.
    float split_cost = (fits ? lambda * kSplitBits : 0.0f) + Best(x, y, log - 1, lambda, out);
    split_cost += Best(x + h, y, log - 1, lambda, out);
    split_cost += Best(x, y + h, log - 1, lambda, out);
    split_cost += Best(x + h, y + h, log - 1, lambda, out);
    if (fits && leaf_cost <= split_cost) {
        // Drops whatever the four quarters appended, leaving this leaf in their place.
        out.resize(mark);
        out.push_back(leaf);
        return leaf_cost;
    }
    return split_cost;
}

}  // namespace fif
