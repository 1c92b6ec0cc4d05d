#include "fif/plane_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
// Rough bit costs of the syntax, for choosing before anything is coded.
// Means cost more in small blocks, whose neighbours predict them less well.
constexpr float kMeanBits[kMaxLog + 1] = {6.0f, 6.0f, 5.5f, 5.0f, 4.5f, 4.0f, 4.0f};
constexpr float kSplitBits = 1.0f;
// Saying whether a block has a domain: most have one.
constexpr float kFlatBits = 1.5f;
constexpr float kDomainFlagBits = 0.5f;
constexpr float kScaleBits = 4.5f;
constexpr float kIsoBits = 2.5f;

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

// The dot product of an n-square block, rows n apart, with one whose rows
// are stride apart; the small sizes unrolled, since they are the most.
template <int N>
float Dot(const float* block, const float* other, std::size_t stride) {
    float sum = 0;
    for (int j = 0; j < N; ++j) {
        for (int i = 0; i < N; ++i) {
            sum += block[j * N + i] * other[j * stride + i];
        }
    }
    return sum;
}

// Four sums side by side let the compiler use vector instructions, which
// it may not do with one chain of float additions.
float Dot(const float* block, const float* other, std::size_t stride, std::uint32_t n) {
    float s0 = 0;
    float s1 = 0;
    float s2 = 0;
    float s3 = 0;
    for (std::uint32_t j = 0; j < n; ++j) {
        const float* a = block + j * n;
        const float* b = other + j * stride;
        for (std::uint32_t i = 0; i < n; i += 4) {
            s0 += a[i] * b[i];
            s1 += a[i + 1] * b[i + 1];
            s2 += a[i + 2] * b[i + 2];
            s3 += a[i + 3] * b[i + 3];
        }
    }
    return (s0 + s1) + (s2 + s3);
}

// Sample (a, b) of the domain that range sample (i, j) of an n-square reads.
inline void IsoMap(int iso, std::uint32_t i, std::uint32_t j, std::uint32_t n, std::uint32_t& a,
                   std::uint32_t& b) {
    std::uint32_t u = i;
    std::uint32_t v = j;
    if (iso & 4) {
        std::swap(u, v);
    }
    a = (iso & 1) ? n - 1 - u : u;
    b = (iso & 2) ? n - 1 - v : v;
}

// The 4 x 4 mean-free shape of an n-square block, made unit length; false
// for a block too flat to have a shape.
// Blocks smaller than 4 x 4 have their samples repeated.
bool Shape(const float* block, std::size_t stride, std::uint32_t n, float mean, float* shape) {
    const std::uint32_t cell = n / 4;
    float norm = 0;
    for (std::uint32_t cy = 0; cy < 4; ++cy) {
        for (std::uint32_t cx = 0; cx < 4; ++cx) {
            if (cell == 0) {
                const float v = block[(cy * n / 4) * stride + cx * n / 4] - mean;
                shape[cy * 4 + cx] = v;
                norm += v * v;
                continue;
            }
            float sum = 0;
            for (std::uint32_t y = 0; y < cell; ++y) {
                const float* row = block + (cy * cell + y) * stride + cx * cell;
                for (std::uint32_t x = 0; x < cell; ++x) {
                    sum += row[x];
                }
            }
            const float v = sum / static_cast<float>(cell * cell) - mean;
            shape[cy * 4 + cx] = v;
            norm += v * v;
        }
    }
    if (norm < 1e-2f) {
        return false;
    }
    const float inv = 1.0f / std::sqrt(norm);
    for (int i = 0; i < kShapeDims; ++i) {
        shape[i] *= inv;
    }
    return true;
}

}  // namespace

PlaneSearch::PlaneSearch(std::vector<float> plane, const PlaneLayout& layout,
                         const SearchOptions& options)
    : plane_(std::move(plane)), layout_(layout) {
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
        SearchLevel(log, options);
        if (options.progress) {
            options.progress(static_cast<double>(log - layout.min_log + 1) / levels);
        }
    }
}

void PlaneSearch::SearchLevel(int log, const SearchOptions& options) {
    const std::uint32_t n = 1u << log;
    const std::uint32_t pw = layout_.padded_width;
    const std::uint32_t ph = layout_.padded_height;
    const std::uint32_t hw = pw / 2;
    Level& level = levels_[log];
    level.wide = pw / n;
    level.high = ph / n;
    level.blocks.assign(std::size_t{level.wide} * level.high, Block{});
    if (level.blocks.empty()) {
        return;
    }

    // The domain pool: every lattice position whose 2n square fits.
    const std::uint32_t step = DomainStep(log);
    struct Domain {
        std::uint32_t x, y;
        float norm;  // Squared length of the mean-free half-size block.
    };
    std::vector<Domain> domains;
    std::vector<float> shapes;
    std::uint32_t across = 0;
    std::uint32_t down = 0;
    std::vector<Domain> all;
    std::vector<float> all_shapes;
    std::vector<std::uint8_t> keep;
    if (2 * n <= pw && 2 * n <= ph) {
        across = (pw - 2 * n) / step + 1;
        down = (ph - 2 * n) / step + 1;
        const std::size_t total = std::size_t{across} * down;
        all.resize(total);
        all_shapes.assign(total * kShapeDims, 0.0f);
        keep.resize(total);
        ParallelFor(total, options.threads, 1024, [&](std::size_t begin, std::size_t end) {
            for (std::size_t k = begin; k < end; ++k) {
                const std::uint32_t x = static_cast<std::uint32_t>(k % across) * step;
                const std::uint32_t y = static_cast<std::uint32_t>(k / across) * step;
                const float* block = &half_[std::size_t{y / 2} * hw + x / 2];
                double sum = 0;
                double squares = 0;
                for (std::uint32_t j = 0; j < n; ++j) {
                    for (std::uint32_t i = 0; i < n; ++i) {
                        const double v = block[j * hw + i];
                        sum += v;
                        squares += v * v;
                    }
                }
                const double mean = sum / (n * n);
                const float norm = static_cast<float>(squares - sum * mean);
                all[k] = {x, y, norm};
                keep[k] = norm > 0.5f * n * n && Shape(block, hw, n, static_cast<float>(mean),
                                                       &all_shapes[k * kShapeDims]);
            }
        });
        for (std::size_t k = 0; k < total; ++k) {
            if (keep[k]) {
                domains.push_back(all[k]);
                shapes.insert(shapes.end(), &all_shapes[k * kShapeDims],
                              &all_shapes[k * kShapeDims] + kShapeDims);
            }
        }
    }
    const KdTree tree(std::move(shapes), options.threads);
    const int isos = options.isometries || n >= 8 ? 8 : 1;
    const float min_domain_bits = kScaleBits + 2.0f;

    ParallelFor(level.blocks.size(), options.threads, 64, [&](std::size_t begin, std::size_t end) {
        std::vector<std::pair<float, std::uint32_t>> found;
        std::vector<std::pair<float, std::uint32_t>> likely;
        std::vector<float> centred(std::size_t{n} * n * isos);
        float shape[kShapeDims];
        float query[kShapeDims];
        for (std::size_t k = begin; k < end; ++k) {
            const std::uint32_t x = static_cast<std::uint32_t>(k % level.wide) * n;
            const std::uint32_t y = static_cast<std::uint32_t>(k / level.wide) * n;
            const float* block = &plane_[std::size_t{y} * pw + x];
            double sum = 0;
            for (std::uint32_t j = 0; j < n; ++j) {
                for (std::uint32_t i = 0; i < n; ++i) {
                    sum += block[j * pw + i];
                }
            }
            const float mean = static_cast<float>(sum / (n * n));
            float energy = 0;
            for (std::uint32_t j = 0; j < n; ++j) {
                for (std::uint32_t i = 0; i < n; ++i) {
                    const float v = block[j * pw + i] - mean;
                    centred[j * n + i] = v;
                    energy += v * v;
                }
            }
            Block& out = level.blocks[k];
            const float m = std::clamp(std::round(mean), 0.0f, 255.0f);
            out.mean = static_cast<std::uint8_t>(m);
            out.exact_mean = mean;
            const float mean_error = static_cast<float>(n * n) * (mean - m) * (mean - m);
            out.flat_error = energy + mean_error;
            if (domains.empty() || energy < options.lambda * min_domain_bits ||
                !Shape(block, pw, n, mean, shape)) {
                continue;
            }
            // The range turned by each isometry's inverse, so that every
            // match is a plain dot product with the domain as it lies.
            for (int iso = 1; iso < isos; ++iso) {
                float* turned = &centred[static_cast<std::size_t>(iso) * n * n];
                for (std::uint32_t j = 0; j < n; ++j) {
                    for (std::uint32_t i = 0; i < n; ++i) {
                        std::uint32_t a, b;
                        IsoMap(iso, i, j, n, a, b);
                        turned[b * n + a] = centred[j * n + i];
                    }
                }
            }
            auto consider = [&](const Domain& d, int iso) {
                const float* dom = &half_[std::size_t{d.y / 2} * hw + d.x / 2];
                const float* range = &centred[static_cast<std::size_t>(iso) * n * n];
                const float dot = n == 2 ? Dot<2>(range, dom, hw) : Dot(range, dom, hw, n);
                const float t = dot / d.norm * kScaleSteps;
                const int q = std::clamp(static_cast<int>(t + (t < 0 ? -0.5f : 0.5f)),
                                         -kSearchMaxScale, kSearchMaxScale);
                if (q == 0) {
                    return;
                }
                const float s = static_cast<float>(q) / kScaleSteps;
                const float error =
                    std::max(0.0f, energy - 2 * s * dot + s * s * d.norm) + mean_error;
                const std::int64_t ox = static_cast<std::int64_t>(d.x / step) - x / step;
                const std::int64_t oy = static_cast<std::int64_t>(d.y / step) - y / step;
                const float bits =
                    kScaleBits + (isos > 1 ? kIsoBits : 0.0f) + OffsetBits(ox) + OffsetBits(oy);
                const float cost = error + options.lambda * bits;
                // Keep the kKeep cheapest at the search's trade, in order.
                int at = out.count;
                while (at > 0 && cost < out.candidates[at - 1].error +
                                            options.lambda * out.candidates[at - 1].bits) {
                    --at;
                }
                if (at >= kKeep) {
                    return;
                }
                for (const Candidate& c : out.candidates) {
                    if (&c - out.candidates.data() >= out.count) {
                        break;
                    }
                    if (c.domain_x == d.x && c.domain_y == d.y && c.iso == iso) {
                        return;
                    }
                }
                const int last = std::min<int>(out.count, kKeep - 1);
                for (int t = last; t > at; --t) {
                    out.candidates[t] = out.candidates[t - 1];
                }
                out.candidates[at] = {error,
                                      bits,
                                      d.x,
                                      d.y,
                                      static_cast<std::int8_t>(q),
                                      static_cast<std::uint8_t>(iso)};
                out.count = static_cast<std::uint8_t>(std::min<int>(out.count + 1, kKeep));
            };
            // Domains near the range cost few bits to name and are often
            // alike along an edge: try them all, small blocks exactly, larger
            // ones first by their shapes and then the likeliest exactly.
            const std::int64_t base_x = x / step;
            const std::int64_t base_y = y / step;
            const std::int64_t reach = n == 2   ? kLocalReachTiny
                                       : n == 4 ? kLocalReachSmall
                                                : kLocalReachLarge;
            likely.clear();
            for (std::int64_t ky = std::max<std::int64_t>(0, base_y - reach);
                 ky <= std::min<std::int64_t>(std::int64_t{down} - 1, base_y + reach); ++ky) {
                for (std::int64_t kx = std::max<std::int64_t>(0, base_x - reach);
                     kx <= std::min<std::int64_t>(std::int64_t{across} - 1, base_x + reach); ++kx) {
                    const std::size_t at = static_cast<std::size_t>(ky) * across + kx;
                    if (n <= 4) {
                        if (all[at].norm > 1.0f) {
                            consider(all[at], 0);
                        }
                        continue;
                    }
                    if (!keep[at]) {
                        continue;
                    }
                    const float* ds = &all_shapes[at * kShapeDims];
                    float c = 0;
                    for (int t = 0; t < kShapeDims; ++t) {
                        c += shape[t] * ds[t];
                    }
                    const float cost =
                        energy * (1 - c * c) +
                        options.lambda * (OffsetBits(kx - base_x) + OffsetBits(ky - base_y));
                    likely.push_back({cost, static_cast<std::uint32_t>(at)});
                }
            }
            if (likely.size() > kLikely) {
                std::partial_sort(likely.begin(), likely.begin() + kLikely, likely.end());
                likely.resize(kLikely);
            }
            for (const auto& entry : likely) {
                consider(all[entry.second], 0);
            }
            for (int iso = 0; iso < isos; ++iso) {
                for (std::uint32_t j = 0; j < 4; ++j) {
                    for (std::uint32_t i = 0; i < 4; ++i) {
                        std::uint32_t a, b;
                        IsoMap(iso, i, j, 4, a, b);
                        query[b * 4 + a] = shape[j * 4 + i];
                    }
                }
                for (int sign = 0; sign < 2; ++sign) {
                    if (sign) {
                        for (float& q : query) {
                            q = -q;
                        }
                    }
                    tree.Search(query, kNeighbours, kMaxLeaves, found);
                    for (const auto& hit : found) {
                        consider(domains[hit.second], iso);
                    }
                }
            }
        }
    });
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
        const float split_bits = log > layout_.min_log ? kSplitBits : 0.0f;
        leaf_cost = b.flat_error + lambda * (kMeanBits[log] + kFlatBits + split_bits);
        for (int i = 0; i < b.count; ++i) {
            const Candidate& c = b.candidates[i];
            const float cost =
                c.error + lambda * (kMeanBits[log] + kDomainFlagBits + split_bits + c.bits);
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
    float split_cost = (fits ? lambda * kSplitBits : 0.0f) + Best(x, y, log - 1, lambda, out);
    split_cost += Best(x + h, y, log - 1, lambda, out);
    split_cost += Best(x, y + h, log - 1, lambda, out);
    split_cost += Best(x + h, y + h, log - 1, lambda, out);
    if (fits && leaf_cost <= split_cost) {
        out.resize(mark);
        out.push_back(leaf);
        return leaf_cost;
    }
    return split_cost;
}

}  // namespace fif
