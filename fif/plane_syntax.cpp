#include "fif/plane_syntax.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <type_traits>

#include "fif/symbol_io.h"

namespace fif {
namespace {

constexpr int kLevels = kMaxLog + 1;

// Neighbour state is kept per 2 x 2 cell, the smallest block there is.
// A block reads the cells just above it, just left of it and the one above
// left. In coding order the block coded last in a column of cells, before a
// block below it, is the one right above it, and the one coded last in a row
// of cells is the one right left of it, whatever the bits say. So one row of
// cells, each the last written in its column, and one column, each the last
// written in its row of the current row of top blocks, hold every neighbour.
//
// A cell is one word, so that a block's row or column of cells is a fill of
// words: the block's level, mean and flatness and, in the column, the mean
// above left of the cell's right neighbour, which the left block has
// overwritten in the row by the time that neighbour reads it.
using Cell = std::uint32_t;

constexpr Cell PackCell(int log, int mean, int flat, int corner) {
    return static_cast<Cell>(log) | static_cast<Cell>(mean) << 8 | static_cast<Cell>(flat) << 16 |
           static_cast<Cell>(corner) << 24;
}
constexpr int CellLog(Cell c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int CellMean(Cell c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int CellFlat(Cell c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
constexpr int CellCorner(Cell c) {
    return static_cast<int>(c >> 24);
}

template <class Io>
class PlaneCoder {
public:
    PlaneCoder(const PlaneLayout& layout)
        : layout_(layout),
          left_mask_((1u << (layout.max_log - 1)) - 1),
          above_(layout.padded_width / 2, Cell{0}) {}

    // Encoding walks `codes` in order; decoding appends to it.
    bool Code(Io& io, std::vector<RangeCode>& codes, float lambda = 0) {
        lambda_ = lambda;
        codes_ = &codes;
        next_ = 0;
        bool ok;
        if constexpr (kDecoding) {
            // Through a reference every bit would store the decoder's state
            // and load it back; a local copy stays in registers.
            RangeDecoder local = io.coder;
            DecodeIo local_io{local, io.failed};
            ok = Walk(local_io);
            io.coder = local;
            io.failed = local_io.failed;
        } else {
            ok = Walk(io);
        }
        return ok && !io.failed && (kDecoding || next_ == codes.size());
    }

private:
    static constexpr bool kDecoding = std::is_same_v<Io, DecodeIo>;

    // Inlined, here and below, or the decoder's copy would live in memory.
    [[gnu::always_inline]] bool Walk(Io& io) {
        const std::uint32_t top = 1u << layout_.max_log;
        for (std::uint32_t y = 0; y < layout_.padded_height; y += top) {
            for (std::uint32_t x = 0; x < layout_.padded_width; x += top) {
                if (!TopBlock(io, x, y)) {
                    return false;
                }
            }
        }
        return true;
    }

    // The quadtree of one top block, depth first: each quarter in turn,
    // top left, top right, bottom left, bottom right.
    [[gnu::always_inline]] bool TopBlock(Io& io, std::uint32_t x0, std::uint32_t y0) {
        struct Node {
            std::uint32_t x;
            std::uint32_t y;
            int log;
        };
        // A split takes one node and leaves four, once per level.
        std::array<Node, 3 * kLevels + 1> pending;
        std::size_t count = 0;
        pending[count++] = {x0, y0, layout_.max_log};
        while (count > 0) {
            const auto [x, y, log] = pending[--count];
            if (x >= layout_.padded_width || y >= layout_.padded_height) {
                continue;
            }
            const std::uint32_t n = 1u << log;
            bool split;
            if (x + n > layout_.padded_width || y + n > layout_.padded_height) {
                // Blocks reaching past the plane always split; the padding
                // makes the smallest fit, which bounds the nodes pending.
                if (log == layout_.min_log) {
                    return false;
                }
                split = true;
            } else if (log == layout_.min_log) {
                split = false;
            } else {
                int wanted = 0;
                if constexpr (!kDecoding) {
                    if (next_ >= codes_->size()) {
                        return false;
                    }
                    wanted = (*codes_)[next_].log < log;
                }
                split = io.Bit(split_[log][SplitContext(x, y, log)], wanted);
            }
            if (split) {
                const std::uint32_t h = n / 2;
                pending[count++] = {x + h, y + h, log - 1};
                pending[count++] = {x, y + h, log - 1};
                pending[count++] = {x + h, y, log - 1};
                pending[count++] = {x, y, log - 1};
            } else if (!Leaf(io, x, y, log)) {
                return false;
            }
        }
        return true;
    }

    int SplitContext(std::uint32_t x, std::uint32_t y, int log) const {
        int c = 0;
        if (x > 0 && CellLog(Left(y)) < log) {
            ++c;
        }
        if (y > 0 && CellLog(above_[x / 2]) < log) {
            ++c;
        }
        return c;
    }

    // The cell left of sample row y.
    Cell& Left(std::uint32_t y) { return left_[(y / 2) & left_mask_]; }
    Cell Left(std::uint32_t y) const { return left_[(y / 2) & left_mask_]; }

    // The mean of a block from the blocks above (a), left (l) and above
    // left (c): the median of a, l and a + l - c, which follows a slope and
    // stops at an edge. The context tells flat surroundings from busy ones.
    struct Prediction {
        int mean;
        int context;
    };

    Prediction PredictMean(std::uint32_t x, std::uint32_t y, std::uint32_t n) const {
        int above = 0;
        int left = 0;
        // count comes to n / 2, a power of two, so the means shift.
        int count = 0;
        if (y > 0) {
            for (std::uint32_t i = 0; i < n; i += 2) {
                above += CellMean(above_[(x + i) / 2]);
                ++count;
            }
            above = (above + count / 2) >> std::countr_zero(static_cast<unsigned>(count));
        }
        count = 0;
        if (x > 0) {
            for (std::uint32_t j = 0; j < n; j += 2) {
                left += CellMean(Left(y + j));
                ++count;
            }
            left = (left + count / 2) >> std::countr_zero(static_cast<unsigned>(count));
        }
        if (x == 0 && y == 0) {
            return {128, 0};
        }
        if (x == 0) {
            return {above, 1};
        }
        if (y == 0) {
            return {left, 1};
        }
        const int corner = CellCorner(Left(y));
        const int activity = std::abs(above - corner) + std::abs(left - corner);
        const int context = activity < 3 ? 0 : activity < 12 ? 1 : 2;
        const int plane = above + left - corner;
        return {std::max(std::min(above, left), std::min(std::max(above, left), plane)), context};
    }

    // The coded mean adds n^2 (target - mean)^2 to the error whatever the
    // map, so it can be chosen alone: the one nearest the target unless one
    // nearer the prediction saves more bits than it costs.
    // Only steps toward the prediction can save bits, and only as many as
    // the nearest mean's bits are worth.
    int ChooseMean(float target, std::uint32_t n, int predicted, SignedModel& model) const {
        const int nearest = std::clamp(static_cast<int>(std::lround(target)), 0, 255);
        auto cost = [&](int m) {
            CostIo bits;
            model.Code(bits, m - predicted);
            const float d = target - static_cast<float>(m);
            return static_cast<float>(n * n) * d * d + lambda_ * bits.cost / 256.0f;
        };
        int best = nearest;
        float best_cost = cost(nearest);
        const float worth = best_cost / static_cast<float>(n * n);
        const int reach = std::min(8, static_cast<int>(std::sqrt(std::max(0.0f, worth))) + 1);
        const int step = predicted > nearest ? 1 : -1;
        for (int k = 1; k <= reach && nearest + k * step != predicted + step; ++k) {
            const int m = nearest + k * step;
            const float total = cost(m);
            if (total < best_cost) {
                best = m;
                best_cost = total;
            }
        }
        return best;
    }

    [[gnu::always_inline]] bool Leaf(Io& io, std::uint32_t x, std::uint32_t y, int log) {
        const std::uint32_t n = 1u << log;
        RangeCode code;
        if constexpr (!kDecoding) {
            if (next_ >= codes_->size()) {
                return false;
            }
            code = (*codes_)[next_];
            if (code.x != x || code.y != y || code.log != log) {
                return false;
            }
        }
        code.x = x;
        code.y = y;
        code.log = static_cast<std::uint8_t>(log);

        const Prediction prediction = PredictMean(x, y, n);
        const int predicted = prediction.mean;
        SignedModel& mean_model = mean_[log][prediction.context];
        if (!kDecoding && code.target >= 0) {
            code.mean =
                static_cast<std::uint8_t>(ChooseMean(code.target, n, predicted, mean_model));
        }
        const int mean = predicted + mean_model.Code(io, code.mean - predicted);
        if (mean < 0 || mean > 255) {
            return false;
        }
        code.mean = static_cast<std::uint8_t>(mean);

        const int left_flat = x > 0 ? CellFlat(Left(y)) : 1;
        const int has_domain = io.Bit(has_domain_[log][left_flat], code.scale != 0);
        if (has_domain) {
            const int negative = io.Bit(scale_sign_[log], code.scale < 0);
            const int magnitude =
                1 + scale_magnitude_[log].Code(io, std::abs(static_cast<int>(code.scale)) - 1);
            if (magnitude > kMaxScale) {
                return false;
            }
            code.scale = static_cast<std::int8_t>(negative ? -magnitude : magnitude);
            code.iso = static_cast<std::uint8_t>(iso_.Code(io, code.iso));

            const std::int64_t step = DomainStep(log);
            // The step is a power of two: shifts, not a division per block.
            const int shift = std::countr_zero(DomainStep(log));
            const std::int64_t base_x = x >> shift;
            const std::int64_t base_y = y >> shift;
            const std::int64_t dx = offset_x_[log].Code(
                io, static_cast<std::int32_t>((code.domain_x >> shift) - base_x));
            const std::int64_t dy = offset_y_[log].Code(
                io, static_cast<std::int32_t>((code.domain_y >> shift) - base_y));
            const std::int64_t domain_x = (base_x + dx) * step;
            const std::int64_t domain_y = (base_y + dy) * step;
            // Only the decoder checks: a test may write a bad map on purpose.
            if (kDecoding &&
                (domain_x < 0 || domain_y < 0 || domain_x + 2 * n > layout_.padded_width ||
                 domain_y + 2 * n > layout_.padded_height)) {
                return false;
            }
            code.domain_x = static_cast<std::uint32_t>(domain_x);
            code.domain_y = static_cast<std::uint32_t>(domain_y);
        } else {
            code.scale = 0;
            code.iso = 0;
            code.domain_x = 0;
            code.domain_y = 0;
        }
        // A payload read past its end stops here, not after a whole plane
        // of made-up blocks.
        if (io.failed || io.Overrun()) {
            return false;
        }

        const Cell state = PackCell(log, code.mean, has_domain ? 0 : 1, code.mean);
        const std::uint32_t cells = n / 2;
        Cell* left = &Left(y);
        Cell* above = &above_[x / 2];
        // Read before the row above is overwritten.
        left[0] = (state & 0x00FFFFFFu) | (above[cells - 1] & 0x0000FF00u) << 16;
        std::fill(left + 1, left + cells, state);
        std::fill(above, above + cells, state);
        if constexpr (kDecoding) {
            codes_->push_back(code);
        } else {
            (*codes_)[next_++].mean = code.mean;
        }
        return true;
    }

    PlaneLayout layout_;
    // Cell rows of a top block less one: a mask in place of a division.
    std::uint32_t left_mask_;
    std::array<Cell, std::size_t{1} << (kMaxLog - 1)> left_{};
    // Set, not left as it comes: the first row's corners are copied from it
    // and never read.
    std::vector<Cell> above_;
    std::vector<RangeCode>* codes_ = nullptr;
    float lambda_ = 0;
    std::size_t next_ = 0;

    BitModel split_[kLevels][3];
    SignedModel mean_[kLevels][3];
    BitModel has_domain_[kLevels][2];
    BitModel scale_sign_[kLevels];
    TreeModel<4> scale_magnitude_[kLevels];
    TreeModel<3> iso_;
    SignedModel offset_x_[kLevels];
    SignedModel offset_y_[kLevels];
};

}  // namespace

PlaneLayout MakeLayout(std::uint32_t width, std::uint32_t height, const PlaneParams& params) {
    PlaneLayout layout;
    layout.width = width;
    layout.height = height;
    layout.max_log = params.max_log;
    layout.min_log = params.min_log;
    const std::uint32_t unit = 1u << params.min_log;
    layout.padded_width = (width + unit - 1) / unit * unit;
    layout.padded_height = (height + unit - 1) / unit * unit;
    return layout;
}

bool WritePlane(RangeEncoder& coder, const PlaneLayout& layout, std::vector<RangeCode>& codes,
                float lambda) {
    EncodeIo io{coder};
    PlaneCoder<EncodeIo> plane(layout);
    return plane.Code(io, codes, lambda);
}

bool ReadPlane(RangeDecoder& coder, const PlaneLayout& layout, std::vector<RangeCode>& codes) {
    DecodeIo io{coder};
    PlaneCoder<DecodeIo> plane(layout);
    codes.clear();
    // A block seldom costs less than a byte, and capacity never touched
    // costs no memory: the codes are stored once, not copied as they grow.
    const std::size_t most = std::size_t{layout.padded_width >> layout.min_log} *
                             (layout.padded_height >> layout.min_log);
    codes.reserve(std::min(most, coder.BytesLeft() + 64));
    return plane.Code(io, codes) && coder.Sound();
}

}  // namespace fif
