/*
 * Builds a k-d tree by splitting at medians, then answers nearest-point queries with a bounded
 * number of leaf visits. The constructor sorts point numbers into leaf order through Build, copies
 * each leaf's coordinates into lanes, and drops the original points. Search walks the nodes
 * through Visit, which works in leaf positions, and turns these into point numbers at the end.
 * Searching changes no member, so several threads may search one finished tree, each with its own
 * output vector.
 */
#include "fif/kd_tree.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace fif {
namespace {

constexpr std::uint32_t kLeafSize = 8;
// Subtrees above this depth may be built on threads of their own.
constexpr int kMaxParallelDepth = 4;

// Must halve exactly as Build does, or subtrees would overlap or leave gaps in nodes_. For 20
// points: 10 and 10, each split into 5 and 5, so 1 + 3 + 3 = 7 nodes.
std::uint32_t NodeCount(std::uint32_t points) {
    if (points <= kLeafSize) {
        return 1;
    }
    const std::uint32_t half = points / 2;
    return 1 + NodeCount(half) + NodeCount(points - half);
}

using Lanes4 = float __attribute__((vector_size(16)));

Lanes4 Load4(const float* p) {
    Lanes4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

KdTree::KdTree(std::vector<float> points, int threads) {
    // Each parallel level doubles the threads at work: 8 threads give depth 3, while 0 or 1 leave
    // it at 0 and the build stays on the calling thread.
    while ((2 << parallel_depth_) <= threads && parallel_depth_ < kMaxParallelDepth) {
        ++parallel_depth_;
    }
    const std::uint32_t count = static_cast<std::uint32_t>(points.size() / kShapeDims);
    index_.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        index_[i] = i;
    }
    points_ = std::move(points);
    if (count) {
        nodes_.resize(NodeCount(count));
        Build(0, 0, count, 0);
    }
    std::uint32_t leaves = 0;
    for (const Node& node : nodes_) {
        leaves += node.dim < 0;
    }
    // Leaves with fewer than eight points keep zeros in their spare lanes; Visit computes
    // distances for those too but stops reading at node.end.
    leaf_lanes_.assign(std::size_t{leaves} * kShapeDims * kLeafLanes, 0.0f);
    std::uint32_t leaf = 0;
    for (Node& node : nodes_) {
        if (node.dim >= 0) {
            continue;
        }
        // A leaf has no children, so left is free to hold its block number.
        node.left = leaf;
        float* rows = &leaf_lanes_[std::size_t{leaf} * kShapeDims * kLeafLanes];
        for (std::uint32_t i = node.begin; i < node.end; ++i) {
            const float* p = &points_[std::size_t{index_[i]} * kShapeDims];
            for (int d = 0; d < kShapeDims; ++d) {
                rows[d * kLeafLanes + (i - node.begin)] = p[d];
            }
        }
        ++leaf;
    }
    points_ = {};
}

// Nodes are laid out depth first, so a subtree's place follows from the
// sizes alone and two subtrees can be built at once.
void KdTree::Build(std::uint32_t id, std::uint32_t begin, std::uint32_t end, int depth) {
    nodes_[id] = {begin, end, -1, 0, 0, 0};
    if (end - begin <= kLeafSize) {
        return;
    }
    float lo[kShapeDims];
    float hi[kShapeDims];
    std::fill_n(lo, kShapeDims, 1e30f);
    std::fill_n(hi, kShapeDims, -1e30f);
    for (std::uint32_t i = begin; i < end; ++i) {
        const float* p = &points_[std::size_t{index_[i]} * kShapeDims];
        for (int d = 0; d < kShapeDims; ++d) {
            lo[d] = std::min(lo[d], p[d]);
            hi[d] = std::max(hi[d], p[d]);
        }
    }
    // Splits along the dimension with the widest spread; on a tie the lower one stays.
    int dim = 0;
    for (int d = 1; d < kShapeDims; ++d) {
        if (hi[d] - lo[d] > hi[dim] - lo[dim]) {
            dim = d;
        }
    }
    const std::uint32_t mid = begin + (end - begin) / 2;
    // Afterwards nothing before mid is above the split value and nothing from mid on is below it.
    // Halving by count rather than by value means even identical points end in small leaves.
    std::nth_element(index_.begin() + begin, index_.begin() + mid, index_.begin() + end,
                     [&](std::uint32_t a, std::uint32_t b) {
                         return points_[std::size_t{a} * kShapeDims + dim] <
                                points_[std::size_t{b} * kShapeDims + dim];
                     });
    const float split = points_[std::size_t{index_[mid]} * kShapeDims + dim];
    const std::uint32_t left = id + 1;
    const std::uint32_t right = left + NodeCount(mid - begin);
    nodes_[id].dim = dim;
    nodes_[id].split = split;
    nodes_[id].left = left;
    nodes_[id].right = right;
    if (depth < parallel_depth_) {
        // The two halves write disjoint ranges of index_ and nodes_ and only read points_, so they
        // need no lock; the join keeps both finished before the parent returns.
        std::thread other([=, this] { Build(left, begin, mid, depth + 1); });
        Build(right, mid, end, depth + 1);
        other.join();
    } else {
        Build(left, begin, mid, depth + 1);
        Build(right, mid, end, depth + 1);
    }
}

void KdTree::Search(const float* query, int k, int max_leaves,
                    std::vector<std::pair<float, std::uint32_t>>& out) const {
    out.clear();
    if (nodes_.empty() || k <= 0) {
        return;
    }
    // One leaf budget is shared by the whole walk, since Visit takes it by reference.
    int leaves = max_leaves;
    Visit(0, query, k, leaves, out);
    for (auto& entry : out) {
        entry.second = index_[entry.second];
    }
}

// best holds positions in leaf order, sorted nearest first.
void KdTree::Visit(std::uint32_t id, const float* query, int k, int& leaves,
                   std::vector<std::pair<float, std::uint32_t>>& best) const {
    const Node& node = nodes_[id];
    if (node.dim < 0) {
        --leaves;
        // Each lane sums its point's squares in the order a plain loop would.
        static_assert(kLeafSize <= kLeafLanes);
        const float* rows = &leaf_lanes_[std::size_t{node.left} * kShapeDims * kLeafLanes];
        Lanes4 lo = {0, 0, 0, 0};
        Lanes4 hi = {0, 0, 0, 0};
        for (int d = 0; d < kShapeDims; ++d) {
            const Lanes4 q = {query[d], query[d], query[d], query[d]};
            const Lanes4 a = q - Load4(rows + d * kLeafLanes);
            const Lanes4 b = q - Load4(rows + d * kLeafLanes + 4);
            lo += a * a;
            hi += b * b;
        }
        float distances[kLeafLanes];
        std::memcpy(distances, &lo, sizeof lo);
        std::memcpy(distances + 4, &hi, sizeof hi);
        for (std::uint32_t i = node.begin; i < node.end; ++i) {
            const float d = distances[i - node.begin];
            // Once k are held, a point must beat the worst strictly; among equal distances, the
            // one found first stays ahead.
            if (static_cast<int>(best.size()) < k || d < best.back().first) {
                auto at = std::upper_bound(
                    best.begin(), best.end(), d,
                    [](float v, const std::pair<float, std::uint32_t>& e) { return v < e.first; });
                best.insert(at, {d, i});
                if (static_cast<int>(best.size()) > k) {
                    best.pop_back();
                }
            }
        }
        return;
    }
    // A delta of exactly 0 goes right, the side that holds the median point.
    const float delta = query[node.dim] - node.split;
    const std::uint32_t nearer = delta < 0 ? node.left : node.right;
    const std::uint32_t farther = delta < 0 ? node.right : node.left;
    Visit(nearer, query, k, leaves, best);
    // The squared distance to the splitting plane is the least any point beyond it can have. With
    // k found and a worst of 0.09, a delta of 0.4 gives 0.16 and the far side is skipped. The
    // nearer side is visited first so that this bound is already tight.
    if (leaves > 0 && (static_cast<int>(best.size()) < k || delta * delta < best.back().first)) {
        Visit(farther, query, k, leaves, best);
    }
}

}  // namespace fif
