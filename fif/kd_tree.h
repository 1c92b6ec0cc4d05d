#pragma once

// Approximate nearest neighbours among the domain blocks' shape vectors.
// Two blocks whose mean-free, unit-length shapes are close differ, after the
// best scale, by little: so the few nearest shapes hold the best domain.

#include <cstdint>
#include <utility>
#include <vector>

namespace fif {

inline constexpr int kShapeDims = 16;

class KdTree {
public:
    // points: kShapeDims floats per point.
    // The top of the tree is built on up to `threads` threads.
    KdTree(std::vector<float> points, int threads);

    // Up to k nearest points to query as (squared distance, point index),
    // nearest first, looking into at most max_leaves leaves.
    void Search(const float* query, int k, int max_leaves,
                std::vector<std::pair<float, std::uint32_t>>& out) const;

private:
    struct Node {
        std::uint32_t begin;
        std::uint32_t end;
        std::int32_t dim;  // -1 for a leaf.
        float split;
        std::uint32_t left;  // For a leaf, its row block in leaf_lanes_.
        std::uint32_t right;
    };

    void Build(std::uint32_t id, std::uint32_t begin, std::uint32_t end, int depth);

    int parallel_depth_ = 0;
    void Visit(std::uint32_t node, const float* query, int k, int& leaves,
               std::vector<std::pair<float, std::uint32_t>>& best) const;

    // Each leaf's points dimension by dimension, kLeafLanes to a row, so a
    // leaf's distances are measured side by side.
    static constexpr std::uint32_t kLeafLanes = 8;
    std::vector<float> leaf_lanes_;
    std::vector<float> points_;  // While building.
    std::vector<std::uint32_t> index_;
    std::vector<Node> nodes_;
};

}  // namespace fif
