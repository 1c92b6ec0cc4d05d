#include "fif/level_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "fif/block_math.h"
#include "fif/domain_pool.h"
#include "fif/kd_tree.h"
#include "fif/parallel.h"

namespace fif {
namespace {

constexpr int kNeighbours = 6;
constexpr int kMaxLeaves = 3;
// Lattice steps around a range whose domains are all tried, for blocks up
// to 4 x 4 and for larger ones, and how many of the latter that look alike
// are tried exactly.
constexpr std::int64_t kLocalReachTiny = 5;
constexpr std::int64_t kLocalReachSmall = 8;
constexpr std::int64_t kLocalReachLarge = 16;
constexpr std::size_t kLikely = 8;
// Scales the encoder uses: below the largest the file may hold, so that the
// few iterations of a drawing at any size come close to the attractor.
constexpr int kSearchMaxScale = kMaxScale;
// Rough bit costs of a domain's syntax, for choosing before anything is coded.
constexpr float kScaleBits = 4.5f;
constexpr float kIsoBits = 2.5f;
// The least a domain costs: a range with less energy than that is left flat.
constexpr float kMinDomainBits = kScaleBits + 2.0f;

float OffsetBits(std::int64_t offset) {
    static const auto table = [] {
        std::array<float, 256> t{};
        t[0] = 1.0f;
        for (int i = 1; i < 256; ++i) {
            t[i] = 2.5f + 1.6f * std::log2(static_cast<float>(i));
        }
        return t;
    }();
    const std::uint64_t magnitude = static_cast<std::uint64_t>(std::llabs(offset));
    return magnitude < table.size() ? table[magnitude]
                                    : 2.5f + 1.6f * std::log2(static_cast<float>(magnitude));
}

// What every range of a level reads.
struct LevelContext {
    const float* plane;
    std::uint32_t pw;  // Row stride of the plane,
    const float* half;
    std::uint32_t hw;  // and of the half-size plane.
    std::uint32_t n;   // Side of the range blocks.
    std::uint32_t wide;
    int isos;
    float lambda;
    const DomainPool& pool;
    const KdTree& tree;
};

// The range block being searched, and its thread's scratch.
struct RangeSearch {
    explicit RangeSearch(const LevelContext& level)
        : level(level), centred(std::size_t{level.n} * level.n * level.isos) {}

    const LevelContext& level;
    Block* out = nullptr;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    float energy = 0;      // Of the mean-free range.
    float mean_error = 0;  // Of the mean rounded to its byte.
    // The mean-free range, then turned by each isometry's inverse, so that
    // every match is a plain dot product with the domain as it lies.
    std::vector<float> centred;
    float shape[kShapeDims];
    std::vector<std::pair<float, std::uint32_t>> found;
    std::vector<std::pair<float, std::uint32_t>> likely;
};

// Measures range k and gives its block the flat code; false when the range
// is not worth a search.
bool MeasureRange(RangeSearch& r, std::size_t k) {
    const LevelContext& level = r.level;
    const std::uint32_t n = level.n;
    r.x = static_cast<std::uint32_t>(k % level.wide) * n;
    r.y = static_cast<std::uint32_t>(k / level.wide) * n;
    const float* block = &level.plane[std::size_t{r.y} * level.pw + r.x];
    double sum = 0;
    for (std::uint32_t j = 0; j < n; ++j) {
        for (std::uint32_t i = 0; i < n; ++i) {
            sum += block[j * level.pw + i];
        }
    }
    const float mean = static_cast<float>(sum / (n * n));
    float energy = 0;
    for (std::uint32_t j = 0; j < n; ++j) {
        for (std::uint32_t i = 0; i < n; ++i) {
            const float v = block[j * level.pw + i] - mean;
            r.centred[j * n + i] = v;
            energy += v * v;
        }
    }
    r.energy = energy;
    Block& out = *r.out;
    const float m = std::clamp(std::round(mean), 0.0f, 255.0f);
    out.mean = static_cast<std::uint8_t>(m);
    out.exact_mean = mean;
    r.mean_error = static_cast<float>(n * n) * (mean - m) * (mean - m);
    out.flat_error = r.energy + r.mean_error;
    return !(level.pool.kept.empty() || energy < level.lambda * kMinDomainBits ||
             !Shape(block, level.pw, n, mean, r.shape));
}

void TurnRange(RangeSearch& r) {
    const std::uint32_t n = r.level.n;
    for (int iso = 1; iso < r.level.isos; ++iso) {
        float* turned = &r.centred[static_cast<std::size_t>(iso) * n * n];
        for (std::uint32_t j = 0; j < n; ++j) {
            for (std::uint32_t i = 0; i < n; ++i) {
                std::uint32_t a, b;
                IsoMap(iso, i, j, n, a, b);
                turned[b * n + a] = r.centred[j * n + i];
            }
        }
    }
}

// Keeps the kKeep cheapest at the search's trade, in order, each map once.
void Keep(Block& out, const Candidate& candidate, float lambda) {
    const float cost = candidate.error + lambda * candidate.bits;
    int at = out.count;
    while (at > 0 && cost < out.candidates[at - 1].error + lambda * out.candidates[at - 1].bits) {
        --at;
    }
    if (at >= kKeep) {
        return;
    }
    for (int i = 0; i < out.count; ++i) {
        const Candidate& c = out.candidates[i];
        if (c.domain_x == candidate.domain_x && c.domain_y == candidate.domain_y &&
            c.iso == candidate.iso) {
            return;
        }
    }
    const int last = std::min<int>(out.count, kKeep - 1);
    for (int t = last; t > at; --t) {
        out.candidates[t] = out.candidates[t - 1];
    }
    out.candidates[at] = candidate;
    out.count = static_cast<std::uint8_t>(std::min<int>(out.count + 1, kKeep));
}

// Measures the map from domain d, turned by iso, at its best scale, given
// the dot product of the turned range with the domain.
void Consider(RangeSearch& r, const Domain& d, int iso, float dot) {
    const LevelContext& level = r.level;
    const float t = dot / d.norm * kScaleSteps;
    const int q =
        std::clamp(static_cast<int>(t + (t < 0 ? -0.5f : 0.5f)), -kSearchMaxScale, kSearchMaxScale);
    if (q == 0) {
        return;
    }
    const float s = static_cast<float>(q) / kScaleSteps;
    const float error = std::max(0.0f, r.energy - 2 * s * dot + s * s * d.norm) + r.mean_error;
    const std::uint32_t step = level.pool.step;
    const std::int64_t ox = static_cast<std::int64_t>(d.x / step) - r.x / step;
    const std::int64_t oy = static_cast<std::int64_t>(d.y / step) - r.y / step;
    const float bits =
        kScaleBits + (level.isos > 1 ? kIsoBits : 0.0f) + OffsetBits(ox) + OffsetBits(oy);
    Keep(*r.out,
         {error, bits, d.x, d.y, static_cast<std::int8_t>(q), static_cast<std::uint8_t>(iso)},
         level.lambda);
}

// The dot product of the range, turned by iso, with domain d.
float DomainDot(const RangeSearch& r, const Domain& d, int iso) {
    const LevelContext& level = r.level;
    const std::uint32_t n = level.n;
    const float* dom = &level.half[std::size_t{d.y / 2} * level.hw + d.x / 2];
    const float* range = &r.centred[static_cast<std::size_t>(iso) * n * n];
    return n == 2 ? Dot<2>(range, dom, level.hw) : Dot(range, dom, level.hw, n);
}

void Offer(RangeSearch& r, const Domain& d, int iso) {
    Consider(r, d, iso, DomainDot(r, d, iso));
}

// The dot products of the unturned N-square range with four domains side by
// side on a lattice row, `apart` half-plane samples from one to the next.
// Each lane sums in the order Offer's dot product would, so the maps found
// are the same to the last bit.
template <std::uint32_t N>
Lanes4 FourDots(const float* range, const float* dom, std::size_t stride, std::size_t apart) {
    Lanes4 sums[N] = {};
    for (std::uint32_t j = 0; j < N; ++j) {
        const float* row = dom + j * stride;
        for (std::uint32_t i = 0; i < N; ++i) {
            const float v = range[j * N + i];
            const Lanes4 a = {v, v, v, v};
            const Lanes4 b = {row[i], row[i + apart], row[i + 2 * apart], row[i + 3 * apart]};
            // Dot<2> keeps one sum; the wider one, a sum per column.
            sums[N == 2 ? 0 : i] += a * b;
        }
    }
    if constexpr (N == 2) {
        return sums[0];
    } else {
        static_assert(N == 4);
        return (sums[0] + sums[1]) + (sums[2] + sums[3]);
    }
}

// The lattice positions around a range, clipped to the pool.
struct Nearby {
    std::int64_t base_x;
    std::int64_t base_y;
    std::int64_t x0, x1;
    std::int64_t y0, y1;
};

Nearby NearbyOf(const RangeSearch& r) {
    const DomainPool& pool = r.level.pool;
    const std::uint32_t n = r.level.n;
    const std::int64_t reach = n == 2   ? kLocalReachTiny
                               : n == 4 ? kLocalReachSmall
                                        : kLocalReachLarge;
    Nearby nearby;
    nearby.base_x = r.x / pool.step;
    nearby.base_y = r.y / pool.step;
    nearby.x0 = std::max<std::int64_t>(0, nearby.base_x - reach);
    nearby.x1 = std::min<std::int64_t>(std::int64_t{pool.across} - 1, nearby.base_x + reach);
    nearby.y0 = std::max<std::int64_t>(0, nearby.base_y - reach);
    nearby.y1 = std::min<std::int64_t>(std::int64_t{pool.down} - 1, nearby.base_y + reach);
    return nearby;
}

// Small blocks are few samples to match: every nearby domain is tried, four
// at a time along a row.
template <std::uint32_t N>
void TryEveryNearby(RangeSearch& r, const Nearby& nearby) {
    const LevelContext& level = r.level;
    const DomainPool& pool = level.pool;
    const std::size_t apart = pool.step / 2;
    for (std::int64_t ky = nearby.y0; ky <= nearby.y1; ++ky) {
        const Domain* row = &pool.all[static_cast<std::size_t>(ky) * pool.across];
        std::int64_t kx = nearby.x0;
        for (; kx + 3 <= nearby.x1; kx += 4) {
            const Domain& first = row[kx];
            const Lanes4 dots = FourDots<N>(
                r.centred.data(), &level.half[std::size_t{first.y / 2} * level.hw + first.x / 2],
                level.hw, apart);
            for (int lane = 0; lane < 4; ++lane) {
                const Domain& d = row[kx + lane];
                if (d.norm > 1.0f) {
                    Consider(r, d, 0, dots[lane]);
                }
            }
        }
        for (; kx <= nearby.x1; ++kx) {
            const Domain& d = row[kx];
            if (d.norm > 1.0f) {
                Offer(r, d, 0);
            }
        }
    }
}

// Larger ones are ranked first by how far their shapes differ and what the
// offset costs, and only the likeliest are tried exactly: the kLikely
// cheapest, cheapest first, or all of them as they lie when no more are.
void TryLikeliestNearby(RangeSearch& r, const Nearby& nearby) {
    const LevelContext& level = r.level;
    const DomainPool& pool = level.pool;
    const std::size_t total = pool.all.size();
    const float* planes = pool.shape_planes.data();
    float column_bits[2 * kLocalReachLarge + 1];
    for (std::int64_t kx = nearby.x0; kx <= nearby.x1; ++kx) {
        column_bits[kx - nearby.x0] = OffsetBits(kx - nearby.base_x);
    }
    auto& likely = r.likely;
    likely.clear();
    std::size_t candidates = 0;
    // Holds the kLikely least (cost, position) pairs in order.
    auto rank = [&](float cost, std::size_t at) {
        ++candidates;
        const std::pair<float, std::uint32_t> entry{cost, static_cast<std::uint32_t>(at)};
        if (likely.size() == kLikely && !(entry < likely.back())) {
            return;
        }
        likely.insert(std::upper_bound(likely.begin(), likely.end(), entry), entry);
        if (likely.size() > kLikely) {
            likely.pop_back();
        }
    };
    for (std::int64_t ky = nearby.y0; ky <= nearby.y1; ++ky) {
        const float row_bits = OffsetBits(ky - nearby.base_y);
        const std::size_t row = static_cast<std::size_t>(ky) * pool.across;
        std::int64_t kx = nearby.x0;
        // Four positions a time, each lane summing as the plain loop below.
        for (; kx + 3 <= nearby.x1; kx += 4) {
            const std::size_t at = row + kx;
            Lanes4 c = {0, 0, 0, 0};
            for (int t = 0; t < kShapeDims; ++t) {
                const float v = r.shape[t];
                c += Lanes4{v, v, v, v} * Load4(planes + t * total + at);
            }
            const float* bits = &column_bits[kx - nearby.x0];
            const Lanes4 offset = Lanes4{bits[0], bits[1], bits[2], bits[3]} + row_bits;
            const Lanes4 cost = r.energy * (1 - c * c) + level.lambda * offset;
            for (int lane = 0; lane < 4; ++lane) {
                if (pool.keep[at + lane]) {
                    rank(cost[lane], at + lane);
                }
            }
        }
        for (; kx <= nearby.x1; ++kx) {
            const std::size_t at = row + kx;
            if (!pool.keep[at]) {
                continue;
            }
            float c = 0;
            for (int t = 0; t < kShapeDims; ++t) {
                c += r.shape[t] * planes[t * total + at];
            }
            rank(r.energy * (1 - c * c) + level.lambda * (column_bits[kx - nearby.x0] + row_bits),
                 at);
        }
    }
    if (candidates <= kLikely) {
        std::sort(likely.begin(), likely.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
    }
    for (const auto& entry : likely) {
        Offer(r, pool.all[entry.second], 0);
    }
}

// Domains near the range cost few bits to name and are often alike along
// an edge.
void SearchNearby(RangeSearch& r) {
    const Nearby nearby = NearbyOf(r);
    if (r.level.n == 2) {
        TryEveryNearby<2>(r, nearby);
    } else if (r.level.n == 4) {
        TryEveryNearby<4>(r, nearby);
    } else {
        TryLikeliestNearby(r, nearby);
    }
}

// The domains whose shapes lie nearest the range's, in each isometry and
// with either sign of scale.
void SearchByShape(RangeSearch& r) {
    float query[kShapeDims];
    for (int iso = 0; iso < r.level.isos; ++iso) {
        for (std::uint32_t j = 0; j < 4; ++j) {
            for (std::uint32_t i = 0; i < 4; ++i) {
                std::uint32_t a, b;
                IsoMap(iso, i, j, 4, a, b);
                query[b * 4 + a] = r.shape[j * 4 + i];
            }
        }
        for (int sign = 0; sign < 2; ++sign) {
            if (sign) {
                for (float& q : query) {
                    q = -q;
                }
            }
            r.level.tree.Search(query, kNeighbours, kMaxLeaves, r.found);
            // The products first, which do not wait on one another.
            float dots[kNeighbours];
            const std::size_t hits = r.found.size();
            for (std::size_t h = 0; h < hits; ++h) {
                dots[h] = DomainDot(r, r.level.pool.kept[r.found[h].second], iso);
            }
            for (std::size_t h = 0; h < hits; ++h) {
                Consider(r, r.level.pool.kept[r.found[h].second], iso, dots[h]);
            }
        }
    }
}

void SearchRange(RangeSearch& r, std::size_t k, Block& out) {
    r.out = &out;
    if (!MeasureRange(r, k)) {
        return;
    }
    TurnRange(r);
    SearchNearby(r);
    SearchByShape(r);
}

}  // namespace

Level SearchLevel(const std::vector<float>& plane, const std::vector<float>& half,
                  const PlaneLayout& layout, int log, const SearchOptions& options) {
    const std::uint32_t n = 1u << log;
    Level level;
    level.wide = layout.padded_width / n;
    level.high = layout.padded_height / n;
    level.blocks.assign(std::size_t{level.wide} * level.high, Block{});
    if (level.blocks.empty()) {
        return level;
    }
    DomainPool pool = BuildDomainPool(half, layout, log, options.threads);
    const KdTree tree(std::move(pool.kept_shapes), options.threads);
    const LevelContext context{plane.data(),
                               layout.padded_width,
                               half.data(),
                               layout.padded_width / 2,
                               n,
                               level.wide,
                               options.isometries || n >= 8 ? 8 : 1,
                               options.lambda,
                               pool,
                               tree};
    ParallelFor(level.blocks.size(), options.threads, 64, [&](std::size_t begin, std::size_t end) {
        RangeSearch range(context);
        for (std::size_t k = begin; k < end; ++k) {
            SearchRange(range, k, level.blocks[k]);
        }
    });
    return level;
}

}  // namespace fif
