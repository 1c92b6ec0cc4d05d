#include "fif/render.h"

#include <algorithm>
#include <cmath>

#include "fif/parallel.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace fif {

namespace {

// Work is cut into pieces of a fixed size, never by the thread count.
constexpr std::size_t kRangesPerTask = 2048;
constexpr std::size_t kRowsPerTask = 32;

constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr std::size_t kLargeBlock = 2 * kLargePage;

}  // namespace

void* AllocateSamples(std::size_t bytes) {
    if (bytes < kLargeBlock) {
        return ::operator new(bytes);
    }
    void* p = ::operator new (bytes, std::align_val_t{kLargePage});
#ifdef MADV_HUGEPAGE
    // Only a hint: where it is refused the pages are small, nothing worse.
    madvise(p, bytes, MADV_HUGEPAGE);
#endif
    return p;
}

void FreeSamples(void* p, std::size_t bytes) {
    if (bytes < kLargeBlock) {
        ::operator delete(p);
    } else {
        ::operator delete (p, std::align_val_t{kLargePage});
    }
}

namespace {

// A range block placed at one scale, with where each of its columns and rows
// reads the box-filtered previous picture: sample (i, j) reads
// box[rows[j] + cols[i]].
struct PlacedRange {
    std::uint32_t x0, y0, w, h;
    std::uint32_t table;  // Start of cols (w entries) then rows (h entries).
    float scale;
    float mean;
};

// Where sample i of n lands in a span of m samples read through a 2 x 2 box.
std::uint32_t Spread(std::uint32_t i, std::uint32_t n, std::uint32_t m) {
    if (m <= 1 || n == 0) {
        return 0;
    }
    const std::int64_t num = (2 * std::int64_t{i} + 1) * m - n;
    std::int64_t pos = num < 0 ? 0 : num / (2 * std::int64_t{n});
    return static_cast<std::uint32_t>(std::min<std::int64_t>(pos, m - 1));
}

class Placement {
public:
    Placement(const PlaneLayout& layout, const std::vector<RangeCode>& codes, const Scale& s,
              int threads)
        : width_(s.MapX(layout.padded_width)), height_(s.MapY(layout.padded_height)) {
        ranges_.reserve(codes.size());
        std::uint32_t entries = 0;
        for (const RangeCode& c : codes) {
            const std::uint32_t n = 1u << c.log;
            PlacedRange r;
            r.x0 = s.MapX(c.x);
            r.y0 = s.MapY(c.y);
            r.w = s.MapX(c.x + n) - r.x0;
            r.h = s.MapY(c.y + n) - r.y0;
            r.scale = static_cast<float>(c.scale) / kScaleSteps;
            r.mean = c.mean;
            r.table = entries;
            if (c.scale != 0 && r.w > 0 && r.h > 0) {
                entries += r.w + r.h;
            }
            ranges_.push_back(r);
        }
        tables_.resize(entries);
        ParallelFor(codes.size(), threads, kRangesPerTask, [&](std::size_t begin, std::size_t end) {
            for (std::size_t k = begin; k < end; ++k) {
                const PlacedRange& r = ranges_[k];
                if (codes[k].scale != 0 && r.w > 0 && r.h > 0) {
                    Tables(codes[k], s, r);
                }
            }
        });
    }

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    const std::vector<PlacedRange>& ranges() const { return ranges_; }
    const std::uint32_t* tables() const { return tables_.data(); }

private:
    void Tables(const RangeCode& c, const Scale& s, const PlacedRange& r) {
        const std::uint32_t n2 = 2u << c.log;
        const std::uint32_t dx0 = s.MapX(c.domain_x);
        const std::uint32_t dy0 = s.MapY(c.domain_y);
        const std::uint32_t dw = s.MapX(c.domain_x + n2) - dx0;
        const std::uint32_t dh = s.MapY(c.domain_y + n2) - dy0;
        const bool flip_x = c.iso & 1;
        const bool flip_y = c.iso & 2;
        const bool transpose = c.iso & 4;
        auto column = [&](std::uint32_t k, std::uint32_t n, bool flip) {
            const std::uint32_t i = flip ? n - 1 - k : k;
            return std::min(dx0 + Spread(i, n, dw), width_ - 1);
        };
        auto row = [&](std::uint32_t k, std::uint32_t n, bool flip) {
            const std::uint32_t j = flip ? n - 1 - k : k;
            return std::min(dy0 + Spread(j, n, dh), height_ - 1);
        };
        std::uint32_t* cols = tables_.data() + r.table;
        std::uint32_t* rows = cols + r.w;
        for (std::uint32_t i = 0; i < r.w; ++i) {
            cols[i] = transpose ? row(i, r.w, flip_y) * width_ : column(i, r.w, flip_x);
        }
        for (std::uint32_t j = 0; j < r.h; ++j) {
            rows[j] = transpose ? column(j, r.h, flip_x) : row(j, r.h, flip_y) * width_;
        }
    }

    std::uint32_t width_;
    std::uint32_t height_;
    std::vector<PlacedRange> ranges_;
    std::vector<std::uint32_t, Uninitialised<std::uint32_t>> tables_;
};

void BoxFilter(const Raster& in, Samples& box, int threads) {
    const std::uint32_t w = in.width;
    const std::uint32_t h = in.height;
    // The old samples are all replaced: growing need not copy them.
    box.clear();
    box.resize(in.pixels.size());
    ParallelFor(h, threads, kRowsPerTask, [&](std::size_t begin, std::size_t end) {
        for (auto y = static_cast<std::uint32_t>(begin); y < end; ++y) {
            const float* a = &in.pixels[std::size_t{y} * w];
            const float* b = &in.pixels[std::size_t{std::min(y + 1, h - 1)} * w];
            float* o = &box[std::size_t{y} * w];
            for (std::uint32_t x = 0; x + 1 < w; ++x) {
                o[x] = 0.25f * (a[x] + a[x + 1] + b[x] + b[x + 1]);
            }
            o[w - 1] = 0.5f * (a[w - 1] + b[w - 1]);
        }
    });
}

void PaintMeans(const Placement& place, Raster& raster, bool flat_only, int threads) {
    const auto& ranges = place.ranges();
    ParallelFor(ranges.size(), threads, kRangesPerTask, [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            const PlacedRange& r = ranges[k];
            if (flat_only && r.scale != 0) {
                continue;
            }
            for (std::uint32_t j = 0; j < r.h; ++j) {
                float* o = &raster.pixels[std::size_t{r.y0 + j} * raster.width + r.x0];
                std::fill(o, o + r.w, r.mean);
            }
        }
    });
}

constexpr float kUnmeasured = -1.0f;

// The sum of b[cols[i]] for i below n, in four running sums, which keeps
// the additions from waiting on each other.
float GatherSum(const float* b, const std::uint32_t* cols, std::uint32_t n) {
    float s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    std::uint32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += b[cols[i]];
        s1 += b[cols[i + 1]];
        s2 += b[cols[i + 2]];
        s3 += b[cols[i + 3]];
    }
    for (; i < n; ++i) {
        s0 += b[cols[i]];
    }
    return (s0 + s1) + (s2 + s3);
}

// Writes n samples of a range row: o[i] = clamp(scale b[cols[i]] + offset).
// Four at a time where SSE2 is there; the same arithmetic either way.
void MapRow(const float* b, const std::uint32_t* cols, float* o, std::uint32_t n, float scale,
            float offset) {
    std::uint32_t i = 0;
#ifdef __SSE2__
    const __m128 vs = _mm_set1_ps(scale);
    const __m128 vo = _mm_set1_ps(offset);
    const __m128 lo = _mm_setzero_ps();
    const __m128 hi = _mm_set1_ps(255.0f);
    for (; i + 4 <= n; i += 4) {
        const __m128 v = _mm_setr_ps(b[cols[i]], b[cols[i + 1]], b[cols[i + 2]], b[cols[i + 3]]);
        _mm_storeu_ps(o + i, _mm_min_ps(_mm_max_ps(_mm_add_ps(_mm_mul_ps(v, vs), vo), lo), hi));
    }
#endif
    for (; i < n; ++i) {
        const float v = scale * b[cols[i]] + offset;
        o[i] = v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v;
    }
}

// One application of the maps. A domain's mean hardly depends on the scale
// it is drawn at, so the last pass can take the means the coarser scale
// measured (measure false) and spare a read of every domain.
// Ranges cover disjoint rectangles and read only the box filter, so they can
// be drawn in any order and on any thread.
void Iterate(const Placement& place, Raster& raster, RenderScratch& scratch, bool measure,
             bool box_ready, int threads) {
    if (!box_ready) {
        BoxFilter(raster, scratch.box, threads);
    }
    const std::uint32_t* tables = place.tables();
    const float* box = scratch.box.data();
    const std::uint32_t width = raster.width;
    const auto& ranges = place.ranges();
    // A range too small to show at the coarser scale was not measured there.
    std::vector<float>& domain_means = scratch.domain_means;
    domain_means.resize(ranges.size(), kUnmeasured);
    ParallelFor(ranges.size(), threads, kRangesPerTask, [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            const PlacedRange& r = ranges[k];
            if (r.scale == 0 || r.w == 0 || r.h == 0) {
                continue;
            }
            const std::uint32_t* cols = tables + r.table;
            const std::uint32_t* rows = cols + r.w;
            if (measure || domain_means[k] == kUnmeasured) {
                float sum = 0;
                for (std::uint32_t j = 0; j < r.h; ++j) {
                    sum += GatherSum(box + rows[j], cols, r.w);
                }
                domain_means[k] = sum / static_cast<float>(std::size_t{r.w} * r.h);
            }
            float* out = raster.pixels.data() + std::size_t{r.y0} * width + r.x0;
            const float offset = r.mean - r.scale * domain_means[k];
            for (std::uint32_t j = 0; j < r.h; ++j) {
                MapRow(box + rows[j], cols, out + std::size_t{j} * width, r.w, r.scale, offset);
            }
        }
    });
}

// The box filter of the coarser picture with its samples repeated up to
// the finer size, made in one pass without the repeated picture: the first
// iteration at the finer scale reads only this, and writes every sample.
// Repeating makes the box filter give back the coarser samples, so that
// iteration reads domains just as the coarser attractor has them.
void BoxFromCoarse(const Raster& from, std::uint32_t width, std::uint32_t height, Samples& box,
                   int threads) {
    std::vector<std::uint32_t> columns(width);
    for (std::uint32_t x = 0; x < width; ++x) {
        columns[x] = std::min(
            static_cast<std::uint32_t>((2 * std::uint64_t{x} + 1) * from.width / (2 * width)),
            from.width - 1);
    }
    auto source = [&](std::uint32_t y) {
        return std::min(
            static_cast<std::uint32_t>((2 * std::uint64_t{y} + 1) * from.height / (2 * height)),
            from.height - 1);
    };
    box.clear();
    box.resize(std::size_t{width} * height);
    ParallelFor(height, threads, kRowsPerTask, [&](std::size_t begin, std::size_t end) {
        // Pairs of repeated samples summed across, per coarse row: each serves
        // about two finer rows, so keep the last two.
        std::vector<float> sums[2] = {std::vector<float>(width), std::vector<float>(width)};
        std::uint32_t held[2] = {UINT32_MAX, UINT32_MAX};
        auto across = [&](std::uint32_t fy) -> const float* {
            for (int k = 0; k < 2; ++k) {
                if (held[k] == fy) {
                    return sums[k].data();
                }
            }
            const int k =
                held[0] == UINT32_MAX || (held[1] != UINT32_MAX && held[0] < held[1]) ? 0 : 1;
            held[k] = fy;
            const float* a = &from.pixels[std::size_t{fy} * from.width];
            float* o = sums[k].data();
            for (std::uint32_t x = 0; x + 1 < width; ++x) {
                o[x] = a[columns[x]] + a[columns[x + 1]];
            }
            o[width - 1] = 2 * a[columns[width - 1]];
            return o;
        };
        for (auto y = static_cast<std::uint32_t>(begin); y < end; ++y) {
            const float* a = across(source(y));
            const float* b = across(source(std::min(y + 1, height - 1)));
            float* o = &box[std::size_t{y} * width];
            for (std::uint32_t x = 0; x < width; ++x) {
                o[x] = 0.25f * (a[x] + b[x]);
            }
        }
    });
}

}  // namespace

LinearTaps MakeTaps(std::uint32_t from, std::uint32_t to) {
    LinearTaps taps;
    taps.first.resize(to);
    taps.second.resize(to);
    taps.weight.resize(to);
    for (std::uint32_t k = 0; k < to; ++k) {
        const double f = std::max(0.0, (k + 0.5) * from / to - 0.5);
        const std::uint32_t a = std::min(static_cast<std::uint32_t>(f), from - 1);
        taps.first[k] = a;
        taps.second[k] = std::min(a + 1, from - 1);
        taps.weight[k] = static_cast<float>(f - a);
    }
    return taps;
}

// A step large enough is an edge of the picture itself and stays.
void DeblockPlane(Raster& raster, const std::vector<RangeCode>& codes, const Scale& s,
                  int strength) {
    if (strength <= 0 || raster.width == 0) {
        return;
    }
    const float limit = 3.0f * strength;
    const std::uint32_t w = raster.width;
    const std::uint32_t h = raster.height;
    float* p = raster.pixels.data();
    auto soften = [limit](float& p1, float& p0, float& q0, float& q1) {
        const float d = q0 - p0;
        if (std::fabs(d) < limit) {
            p1 += d * 0.125f;
            p0 += d * 0.25f;
            q0 -= d * 0.25f;
            q1 -= d * 0.125f;
        }
    };
    for (const RangeCode& c : codes) {
        const std::uint32_t n = 1u << c.log;
        const std::uint32_t x0 = s.MapX(c.x);
        const std::uint32_t y0 = s.MapY(c.y);
        const std::uint32_t x1 = std::min(s.MapX(c.x + n), w);
        const std::uint32_t y1 = std::min(s.MapY(c.y + n), h);
        // Blocks drawn narrower than the filter are detail, not blocking.
        if (x1 < x0 + 4 || y1 < y0 + 4) {
            continue;
        }
        if (x0 >= 2 && x0 + 1 < w) {
            for (std::uint32_t y = y0; y < y1; ++y) {
                float* row = p + std::size_t{y} * w + x0;
                soften(row[-2], row[-1], row[0], row[1]);
            }
        }
        if (y0 >= 2 && y0 + 1 < h) {
            const std::ptrdiff_t stride = w;
            for (std::uint32_t x = x0; x < x1; ++x) {
                float* col = p + std::size_t{y0} * w + x;
                soften(col[-2 * stride], col[-stride], col[0], col[stride]);
            }
        }
    }
}

Raster RenderPlane(const PlaneLayout& layout, const std::vector<RangeCode>& codes,
                   const Scale& scale, RenderScratch& scratch, const RenderControl& control) {
    const int threads = control.threads;
    scratch.domain_means.clear();
    Raster previous;
    for (int level = 2; level >= 0; --level) {
        Scale s = scale;
        s.den_x <<= level;
        s.den_y <<= level;
        const Placement place(layout, codes, s, threads);
        if (place.width() == 0 || place.height() == 0) {
            continue;
        }
        Raster raster;
        raster.width = place.width();
        raster.height = place.height();
        // The coarser levels draw into what an earlier one left behind.
        raster.pixels = std::move(scratch.spare);
        raster.pixels.resize(std::size_t{raster.width} * raster.height);
        // Every sample belongs to one range: flat ones are painted once, the
        // others written by every iteration.
        const bool first = previous.pixels.empty();
        PaintMeans(place, raster, !first, threads);
        if (!first) {
            BoxFromCoarse(previous, raster.width, raster.height, scratch.box, threads);
        }
        const int iterations = level == 2 || first ? kIterations[2] : kIterations[level];
        for (int i = 0; i < iterations; ++i) {
            if (control.Cancelled()) {
                return {};
            }
            const bool measure = level > 0 || first || i > 0;
            Iterate(place, raster, scratch, measure, !first && i == 0, threads);
        }
        scratch.spare = std::move(previous.pixels);
        scratch.spare.clear();
        previous = std::move(raster);
    }
    return previous;
}

Raster RenderPlane(const PlaneLayout& layout, const std::vector<RangeCode>& codes,
                   const Scale& scale) {
    RenderScratch scratch;
    return RenderPlane(layout, codes, scale, scratch, RenderControl{});
}

}  // namespace fif
