#include "fif/render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "fif/parallel.h"

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace fif {

namespace {

// Work is cut into pieces of a fixed size, never by the thread count.
constexpr std::size_t kRangesPerTask = 2048;
constexpr std::size_t kRowsPerTask = 32;

// A range block placed at one scale.
struct PlacedRange {
    std::uint32_t x0, y0, w, h;
    std::uint32_t code;  // The code it was placed from.
    float scale;
    float mean;
};

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::uint32_t Clamp(std::int64_t v, std::uint32_t size) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, std::int64_t{size} - 1));
}

// For a range side of n from plane coordinate v, drawn from sample v0 at
// num/den, and its domain side from d, drawn at half that scale: the domain
// sample under the centre of the range's first sample, carried along (from
// the domain's far end when mirrored).
std::int64_t RunStart(std::uint64_t v, std::uint32_t v0, std::uint64_t d, std::uint32_t n,
                      std::uint64_t num, std::uint64_t den, bool mirrored) {
    const auto range = static_cast<std::int64_t>(2 * v * num);
    const auto start = static_cast<std::int64_t>(2 * den * v0);
    const auto domain = static_cast<std::int64_t>(d * num);
    const auto side = static_cast<std::int64_t>(2 * std::uint64_t{n} * num);
    const auto half = static_cast<std::int64_t>(den);
    const auto step = static_cast<std::int64_t>(2 * den);
    return mirrored ? FloorDiv(domain + side + range - start - half, step)
                    : FloorDiv(domain - range + start + half, step);
}

// What a placement's ranges read: a source raster of width x height, whose
// domains lie at the plane's coordinates mapped by `scale`.
struct Source {
    Scale scale;
    std::uint32_t width;
    std::uint32_t height;
    // True: the box filter of the range's own raster, a domain twice the
    // range's side drawn at the same scale. False: a raster at half the
    // range's scale, where a domain is drawn about as large as its range and
    // so is read sample by sample, its 2 x 2 averaging done by the drawing.
    bool box;
};

// Every corner a placement maps lies on 0 to the padded side, so each side's
// mapping is looked up rather than divided out again for every block.
class AxisMap {
public:
    AxisMap(std::uint64_t limit, std::uint64_t num, std::uint64_t den) : at_(limit + 1) {
        // Stepping the numerator keeps the division of Scale out of the loop:
        // at_[v] = floor((2 v num + den) / (2 den)).
        const std::uint64_t step = 2 * den;
        std::uint64_t q = den / step;
        std::uint64_t rem = den % step;
        const std::uint64_t add_q = (2 * num) / step;
        const std::uint64_t add_r = (2 * num) % step;
        for (std::uint64_t v = 0; v <= limit; ++v) {
            at_[v] = static_cast<std::uint32_t>(q);
            q += add_q;
            rem += add_r;
            if (rem >= step) {
                rem -= step;
                ++q;
            }
        }
    }
    std::uint32_t operator()(std::uint32_t v) const { return at_[v]; }

private:
    std::vector<std::uint32_t> at_;
};

struct ScaleMap {
    ScaleMap(const PlaneLayout& layout, const Scale& s)
        : x(layout.padded_width, s.num_x, s.den_x), y(layout.padded_height, s.num_y, s.den_y) {}
    AxisMap x;
    AxisMap y;
};

// The ranges that cover samples at one scale (a range that shrinks to no
// sample is left out). A range's tables are made just before it is drawn,
// into a buffer that stays in the cache, rather than for every range first
// and read back from memory.
class Placement {
public:
    Placement(const PlaneLayout& layout, const std::vector<RangeCode>& codes, const Scale& s,
              const Source& source)
        : codes_(codes),
          scale_(s),
          source_(source),
          map_(layout, s),
          source_map_(layout, source.scale),
          width_(map_.x(layout.padded_width)),
          height_(map_.y(layout.padded_height)) {
        // Every code is written and only those that cover a sample kept,
        // without a branch: at the coarse scales whether a range vanishes
        // is close to a coin toss.
        ranges_.resize(codes.size());
        std::size_t kept = 0;
        for (std::size_t k = 0; k < codes.size(); ++k) {
            const RangeCode& c = codes[k];
            const std::uint32_t n = 1u << c.log;
            PlacedRange& r = ranges_[kept];
            r.x0 = map_.x(c.x);
            r.y0 = map_.y(c.y);
            r.w = map_.x(c.x + n) - r.x0;
            r.h = map_.y(c.y + n) - r.y0;
            r.scale = static_cast<float>(c.scale) / kScaleSteps;
            r.mean = c.mean;
            r.code = static_cast<std::uint32_t>(k);
            const bool covers = r.w != 0 && r.h != 0;
            table_ = std::max(table_, covers && c.scale != 0 ? r.w + r.h : 0);
            kept += covers;
        }
        ranges_.resize(kept);
    }

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    using Ranges = std::vector<PlacedRange, Uninitialised<PlacedRange, false>>;
    const Ranges& ranges() const { return ranges_; }
    // Entries a range's tables take at most.
    std::uint32_t table() const { return table_; }

    // A mapped range of at most 2 x 2 samples as Keep leaves it, drawn with
    // no loop and no branch: the samples it reads and writes, a missing one
    // repeating the one beside it (so written twice with the same value),
    // and 1 or 0 for whether the second, third and fourth are there.
    struct Tiny {
        std::uint32_t from[4];
        std::uint32_t to[4];
        float there[3];
        float count;
        float scale;
        float mean;
    };
    // Tiny ranges eight to a group, each field's eight side by side, so that
    // a group is drawn as one vector per field; a group's unused places
    // repeat its last range.
    struct Tiny8 {
        std::uint32_t from[4][8];
        std::uint32_t to[4][8];
        float there[3][8];
        float count[8];
        float scale[8];
        float mean[8];
    };

    // Makes every mapped range's tables once, for a placement drawn many
    // times into a raster of its own width. At the coarse scales most
    // ranges are tiny, and there the loops and their wrong guesses cost more
    // than the samples.
    void Keep() {
        keep_ = true;
        std::vector<std::uint32_t> table(table_);
        tiny_.reserve(ranges_.size() / 8 + 1);
        std::size_t tiny = 0;
        std::size_t entries = 0;
        // A record's places are gathered by signed 32-bit index.
        constexpr std::uint64_t kMost = std::numeric_limits<std::int32_t>::max();
        const bool records = std::uint64_t{source_.width} * source_.height <= kMost &&
                             std::uint64_t{width_} * height_ <= kMost;
        for (std::size_t k = 0; k < ranges_.size(); ++k) {
            const PlacedRange& r = ranges_[k];
            if (r.scale == 0) {
                continue;
            }
            if (records && r.w <= 2 && r.h <= 2) {
                if (tiny % 8 == 0) {
                    tiny_.emplace_back();
                }
                Put(tiny_.back(), tiny % 8, MakeTiny(r, table.data(), Tables(r, table.data())));
                ++tiny;
                continue;
            }
            kept_ranges_.push_back(static_cast<std::uint32_t>(k));
            kept_at_.push_back(entries);
            entries += r.w + r.h;
        }
        for (std::size_t k = tiny % 8; k != 0 && k < 8; ++k) {
            Put(tiny_.back(), k, Get(tiny_.back(), k - 1));
        }
        kept_.resize(entries);
        kept_run_.resize(kept_ranges_.size());
        for (std::size_t i = 0; i < kept_ranges_.size(); ++i) {
            kept_run_[i] =
                static_cast<std::int8_t>(Tables(ranges_[kept_ranges_[i]], &kept_[kept_at_[i]]));
        }
    }
    bool kept() const { return keep_; }
    const std::vector<Tiny8>& KeptTiny() const { return tiny_; }
    static Tiny Get(const Tiny8& g, std::size_t k) {
        Tiny t{};
        for (int q = 0; q < 4; ++q) {
            t.from[q] = g.from[q][k];
            t.to[q] = g.to[q][k];
        }
        for (int q = 0; q < 3; ++q) {
            t.there[q] = g.there[q][k];
        }
        t.count = g.count[k];
        t.scale = g.scale[k];
        t.mean = g.mean[k];
        return t;
    }
    // The other mapped ranges, by their place in ranges(), each with its
    // tables and run.
    const std::vector<std::uint32_t>& KeptRanges() const { return kept_ranges_; }
    const std::uint32_t* KeptTables(std::size_t i) const { return &kept_[kept_at_[i]]; }
    int KeptRun(std::size_t i) const { return kept_run_[i]; }

    // Range r's columns (w entries) then rows (h entries) into table: sample
    // (i, j) reads source[rows[j] + cols[i]]. Gives 1 or -1 when the columns
    // are side by side, left to right or right to left, 0 otherwise; a run
    // away from the source's edges has only its first column there.
    int Tables(const PlacedRange& r, std::uint32_t* table) const {
        const RangeCode& c = codes_[r.code];
        const bool flip_x = c.iso & 1;
        const bool flip_y = c.iso & 2;
        const bool transpose = c.iso & 4;
        const std::uint32_t width = source_.width;
        const std::uint32_t height = source_.height;
        std::uint32_t* cols = table;
        std::uint32_t* rows = cols + r.w;
        if (!source_.box && !transpose) {
            // Range and domain samples are the same size here, so a range
            // reads its domain one sample per sample, from where the centre
            // of its first sample falls; spreading the range over the
            // domain's own rounded width would skip or repeat one instead.
            const Scale& f = scale_;
            const std::uint32_t n = 1u << c.log;
            const std::int64_t x = RunStart(c.x, r.x0, c.domain_x, n, f.num_x, f.den_x, flip_x);
            const std::int64_t y = RunStart(c.y, r.y0, c.domain_y, n, f.num_y, f.den_y, flip_y);
            for (std::uint32_t j = 0; j < r.h; ++j) {
                rows[j] = Clamp(flip_y ? y - j : y + j, height) * width;
            }
            // Away from the source's edges the columns need no table: the
            // loops read them from the first.
            const std::int64_t last = flip_x ? x - (r.w - 1) : x + (r.w - 1);
            if (std::min(x, last) >= 0 && std::max(x, last) < std::int64_t{width}) {
                cols[0] = static_cast<std::uint32_t>(x);
                return flip_x ? -1 : 1;
            }
            for (std::uint32_t i = 0; i < r.w; ++i) {
                cols[i] = Clamp(flip_x ? x - i : x + i, width);
            }
        } else {
            const std::uint32_t n2 = 2u << c.log;
            const std::uint32_t dx0 = source_map_.x(c.domain_x);
            const std::uint32_t dy0 = source_map_.y(c.domain_y);
            const std::uint32_t dw = source_map_.x(c.domain_x + n2) - dx0;
            const std::uint32_t dh = source_map_.y(c.domain_y + n2) - dy0;
            // Columns read domain rows and rows domain columns when
            // transposed.
            Place(cols, r.w, transpose ? dh : dw, transpose ? flip_y : flip_x,
                  transpose ? dy0 : dx0, transpose ? height : width, transpose ? width : 1);
            Place(rows, r.h, transpose ? dw : dh, transpose ? flip_x : flip_y,
                  transpose ? dx0 : dy0, transpose ? width : height, transpose ? 1 : width);
        }
        for (const int run : {1, -1}) {
            std::uint32_t i = 1;
            while (i < r.w &&
                   cols[i] == cols[0] + static_cast<std::uint32_t>(run * static_cast<int>(i))) {
                ++i;
            }
            if (i == r.w) {
                return run;
            }
        }
        return 0;
    }

    // Asks for the rows of range r's domain in source ahead of their reads:
    // domains lie anywhere in a source larger than the cache, and a domain's
    // rows are too short for the processor to find them itself.
    void Prefetch(const PlacedRange& r, const float* source) const {
        const RangeCode& c = codes_[r.code];
        const std::uint32_t n2 = 2u << c.log;
        const std::uint32_t x0 = std::min(source_map_.x(c.domain_x), source_.width - 1);
        const std::uint32_t x1 = std::min(source_map_.x(c.domain_x + n2), source_.width);
        const std::uint32_t y0 = std::min(source_map_.y(c.domain_y), source_.height - 1);
        const std::uint32_t y1 = std::min(source_map_.y(c.domain_y + n2), source_.height);
        if (x1 <= x0) {
            return;
        }
        constexpr std::uint32_t kLine = 64 / sizeof(float);
        for (std::uint32_t y = y0; y < y1; ++y) {
            const float* row = source + std::size_t{y} * source_.width;
            for (std::uint32_t x = x0; x < x1 + kLine - 1; x += kLine) {
                __builtin_prefetch(row + std::min(x, x1 - 1));
            }
        }
    }

private:
    // out[k] for k below n: the domain sample that sample k (counted from the
    // far end when flipped) of n lands on, of m samples from first, clamped
    // to the source's size and times stride. Spread or Pick, stepped: the
    // quotient and remainder of the division move by a fixed amount per
    // sample, so the same integers come out without dividing for each.
    void Place(std::uint32_t* out, std::uint32_t n, std::uint32_t m, bool flip, std::uint32_t first,
               std::uint32_t size, std::uint32_t stride) const {
        auto put = [&](std::uint32_t i, std::uint32_t pos) {
            out[flip ? n - 1 - i : i] = std::min(first + pos, size - 1) * stride;
        };
        if (m <= 1) {
            for (std::uint32_t i = 0; i < n; ++i) {
                put(i, 0);
            }
            return;
        }
        // Spread: ((2i + 1) m - n) / (2n), below 0 taken as 0; Pick:
        // (2i + 1) m / (2n); both at most m - 1.
        const std::uint64_t den = 2 * std::uint64_t{n};
        const std::uint64_t step = 2 * std::uint64_t{m};
        std::int64_t num = source_.box ? std::int64_t{m} - n : std::int64_t{m};
        std::uint32_t i = 0;
        // A negative numerator only in the box's first samples: those read 0.
        for (; i < n && num < 0; ++i, num += static_cast<std::int64_t>(step)) {
            put(i, 0);
        }
        if (i == n) {
            return;
        }
        std::uint64_t q = static_cast<std::uint64_t>(num) / den;
        std::uint64_t rem = static_cast<std::uint64_t>(num) % den;
        const std::uint64_t add_q = step / den;
        const std::uint64_t add_r = step % den;
        for (; i < n; ++i) {
            put(i, static_cast<std::uint32_t>(std::min<std::uint64_t>(q, m - 1)));
            q += add_q;
            rem += add_r;
            if (rem >= den) {
                rem -= den;
                ++q;
            }
        }
    }

    static void Put(Tiny8& g, std::size_t k, const Tiny& t) {
        for (int q = 0; q < 4; ++q) {
            g.from[q][k] = t.from[q];
            g.to[q][k] = t.to[q];
        }
        for (int q = 0; q < 3; ++q) {
            g.there[q][k] = t.there[q];
        }
        g.count[k] = t.count;
        g.scale[k] = t.scale;
        g.mean[k] = t.mean;
    }

    Tiny MakeTiny(const PlacedRange& r, const std::uint32_t* cols, int run) const {
        const std::uint32_t* rows = cols + r.w;
        const bool wide = r.w == 2;
        const bool tall = r.h == 2;
        const std::uint32_t c0 = cols[0];
        const std::uint32_t c1 = !wide      ? c0
                                 : run == 0 ? cols[1]
                                            : c0 + static_cast<std::uint32_t>(run);
        const std::uint32_t row0 = rows[0];
        const std::uint32_t row1 = rows[tall ? 1 : 0];
        const std::uint32_t o0 = r.y0 * width_ + r.x0;
        const std::uint32_t o1 = o0 + (wide ? 1 : 0);
        const std::uint32_t below = tall ? width_ : 0;
        Tiny t{};
        t.from[0] = row0 + c0;
        t.from[1] = row0 + c1;
        t.from[2] = row1 + c0;
        t.from[3] = row1 + c1;
        t.to[0] = o0;
        t.to[1] = o1;
        t.to[2] = o0 + below;
        t.to[3] = o1 + below;
        t.there[0] = wide ? 1.0f : 0.0f;
        t.there[1] = tall ? 1.0f : 0.0f;
        t.there[2] = wide && tall ? 1.0f : 0.0f;
        t.count = static_cast<float>(r.w * r.h);
        t.scale = r.scale;
        t.mean = r.mean;
        return t;
    }

    const std::vector<RangeCode>& codes_;
    Scale scale_;
    Source source_;
    ScaleMap map_;
    ScaleMap source_map_;
    std::uint32_t width_;
    std::uint32_t height_;
    std::uint32_t table_ = 0;
    Ranges ranges_;
    bool keep_ = false;
    std::vector<Tiny8> tiny_;
    std::vector<std::uint32_t> kept_ranges_;
    std::vector<std::size_t> kept_at_;
    std::vector<std::int8_t> kept_run_;
    std::vector<std::uint32_t> kept_;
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

// Where a drawing writes: the rows of a raster from `origin` on, which may
// be all of it or a band.
struct Target {
    float* pixels;  // Row `origin`.
    std::uint32_t width;
    std::uint32_t origin;

    float* At(std::uint32_t x, std::uint32_t y) const {
        return pixels + std::size_t{y - origin} * width + x;
    }
};

Target Whole(Raster& raster) {
    return {raster.pixels.data(), raster.width, 0};
}

// Placed ranges begin to end.
struct Span {
    std::size_t begin;
    std::size_t end;
};

Span All(const Placement& place) {
    return {0, place.ranges().size()};
}

// Rows of a rectangle set to value, the last store of a row overlapping the
// one before it where the row is not a whole number of stores: small blocks
// are most of a picture's flat ones, and a loop's leftovers would cost more
// than their samples.
inline void FillRows(float* o, std::uint32_t w, std::uint32_t h, std::size_t stride, float value) {
#ifdef __SSE2__
    if (w >= 4) {
        const __m128 v = _mm_set1_ps(value);
        for (std::uint32_t j = 0; j < h; ++j, o += stride) {
            for (std::uint32_t i = 0; i + 4 < w; i += 4) {
                _mm_storeu_ps(o + i, v);
            }
            _mm_storeu_ps(o + w - 4, v);
        }
        return;
    }
#endif
    for (std::uint32_t j = 0; j < h; ++j, o += stride) {
        std::fill(o, o + w, value);
    }
}

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define FIF_WIDE_FILL 1
// FillRows eight samples a store where the processor has 256-bit lanes.
__attribute__((target("avx2"))) void FillRowsWide(float* o, std::uint32_t w, std::uint32_t h,
                                                  std::size_t stride, float value) {
    const __m256 v = _mm256_set1_ps(value);
    for (std::uint32_t j = 0; j < h; ++j, o += stride) {
        for (std::uint32_t i = 0; i + 8 < w; i += 8) {
            _mm256_storeu_ps(o + i, v);
        }
        _mm256_storeu_ps(o + w - 8, v);
    }
}
#endif

// Range r filled with its mean.
inline void PaintRange(const PlacedRange& r, const Target& target, [[maybe_unused]] bool wide) {
    float* o = target.At(r.x0, r.y0);
#ifdef FIF_WIDE_FILL
    if (wide && r.w >= 8) {
        FillRowsWide(o, r.w, r.h, target.width, r.mean);
        return;
    }
#endif
    FillRows(o, r.w, r.h, target.width, r.mean);
}

bool WideFill() {
#ifdef FIF_WIDE_FILL
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
#else
    return false;
#endif
}

void PaintMeans(const Placement& place, Span span, const Target& target, int threads) {
    const auto& ranges = place.ranges();
    const bool wide = WideFill();
    ParallelFor(span.end - span.begin, threads, kRangesPerTask,
                [&](std::size_t begin, std::size_t end) {
                    for (std::size_t k = span.begin + begin; k < span.begin + end; ++k) {
                        PaintRange(ranges[k], target, wide);
                    }
                });
}

// The column a range's sample i reads; a run's table holds only the first.
template <int Run>
std::uint32_t Column(const std::uint32_t* cols, std::uint32_t i) {
    if constexpr (Run == 1) {
        return cols[0] + i;
    } else if constexpr (Run == -1) {
        return cols[0] - i;
    } else {
        return cols[i];
    }
}

// Four samples of a row read by a range, from column i on.
#ifdef __SSE2__
template <int Run>
__m128 Load4(const float* b, const std::uint32_t* cols, std::uint32_t i) {
    if constexpr (Run == 1) {
        return _mm_loadu_ps(b + cols[0] + i);
    } else if constexpr (Run == -1) {
        const __m128 v = _mm_loadu_ps(b + cols[0] - i - 3);
        return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 1, 2, 3));
    } else {
        return _mm_setr_ps(b[cols[i]], b[cols[i + 1]], b[cols[i + 2]], b[cols[i + 3]]);
    }
}
#endif

// The sum of b[cols[i]] for i below n, in four running sums, which keeps
// the additions from waiting on each other; the lanes hold the same sums
// whichever way the samples are loaded.
template <int Run>
float GatherSum(const float* b, const std::uint32_t* cols, std::uint32_t n) {
    float s[4] = {0, 0, 0, 0};
    std::uint32_t i = 0;
#ifdef __SSE2__
    __m128 acc = _mm_setzero_ps();
    for (; i + 4 <= n; i += 4) {
        acc = _mm_add_ps(acc, Load4<Run>(b, cols, i));
    }
    _mm_storeu_ps(s, acc);
#else
    for (; i + 4 <= n; i += 4) {
        for (std::uint32_t k = 0; k < 4; ++k) {
            s[k] += b[Column<Run>(cols, i + k)];
        }
    }
#endif
    for (; i < n; ++i) {
        s[0] += b[Column<Run>(cols, i)];
    }
    return (s[0] + s[1]) + (s[2] + s[3]);
}

// Writes n samples of a range row: o[i] = clamp(scale b[cols[i]] + offset).
// Four at a time where SSE2 is there; the same arithmetic either way. Each
// sample is its own, so a row's last four may overlap the four before them
// rather than be finished one by one.
template <int Run>
void MapRow(const float* b, const std::uint32_t* cols, float* o, std::uint32_t n, float scale,
            float offset) {
    std::uint32_t i = 0;
#ifdef __SSE2__
    const __m128 vs = _mm_set1_ps(scale);
    const __m128 vo = _mm_set1_ps(offset);
    const __m128 lo = _mm_setzero_ps();
    const __m128 hi = _mm_set1_ps(255.0f);
    auto map4 = [&](std::uint32_t at) {
        const __m128 v = Load4<Run>(b, cols, at);
        _mm_storeu_ps(o + at, _mm_min_ps(_mm_max_ps(_mm_add_ps(_mm_mul_ps(v, vs), vo), lo), hi));
    };
    for (; i + 4 <= n; i += 4) {
        map4(i);
    }
    if (i < n && n >= 4) {
        map4(n - 4);
        return;
    }
#endif
    for (; i < n; ++i) {
        const float v = scale * b[Column<Run>(cols, i)] + offset;
        o[i] = v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v;
    }
}

#ifdef __SSE2__
// GatherSum of four rows at once: each row keeps its own running sums, so
// the additions of one never wait on another's, and each row's sum comes out
// as GatherSum gives it.
template <int Run>
void GatherSums4(const float* const* b, const std::uint32_t* cols, std::uint32_t n, float* out) {
    __m128 acc[4] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
    std::uint32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        for (int k = 0; k < 4; ++k) {
            acc[k] = _mm_add_ps(acc[k], Load4<Run>(b[k], cols, i));
        }
    }
    for (int k = 0; k < 4; ++k) {
        float s[4];
        _mm_storeu_ps(s, acc[k]);
        for (std::uint32_t t = i; t < n; ++t) {
            s[0] += b[k][Column<Run>(cols, t)];
        }
        out[k] = (s[0] + s[1]) + (s[2] + s[3]);
    }
}
#endif

// The offset that gives the range its mean over the domain it reads.
template <int Run>
inline float RangeOffset(const PlacedRange& r, const std::uint32_t* cols, const float* source) {
    const std::uint32_t* rows = cols + r.w;
    float sum = 0;
    std::uint32_t j = 0;
#ifdef __SSE2__
    for (; j + 4 <= r.h; j += 4) {
        const float* b[4] = {source + rows[j], source + rows[j + 1], source + rows[j + 2],
                             source + rows[j + 3]};
        float s[4];
        GatherSums4<Run>(b, cols, r.w, s);
        // Added in row order, as one row at a time adds them.
        sum += s[0];
        sum += s[1];
        sum += s[2];
        sum += s[3];
    }
#endif
    for (; j < r.h; ++j) {
        sum += GatherSum<Run>(source + rows[j], cols, r.w);
    }
    const float domain_mean = sum / static_cast<float>(std::size_t{r.w} * r.h);
    return r.mean - r.scale * domain_mean;
}

template <int Run>
void MapRange(const PlacedRange& r, const std::uint32_t* cols, const float* source, float* out,
              std::uint32_t width) {
    const std::uint32_t* rows = cols + r.w;
    const float offset = RangeOffset<Run>(r, cols, source);
    for (std::uint32_t j = 0; j < r.h; ++j) {
        MapRow<Run>(source + rows[j], cols, out + std::size_t{j} * width, r.w, r.scale, offset);
    }
}

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define FIF_WIDE_MAPS 1

// Eight samples of a row read by a range, from column i on.
template <int Run>
__attribute__((target("avx2"), always_inline)) inline __m256 Load8(const float* b,
                                                                   const std::uint32_t* cols,
                                                                   std::uint32_t i) {
    if constexpr (Run == 1) {
        return _mm256_loadu_ps(b + cols[0] + i);
    } else if constexpr (Run == -1) {
        const __m256 v = _mm256_loadu_ps(b + cols[0] - i - 7);
        return _mm256_permutevar8x32_ps(v, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
    } else {
        return _mm256_setr_ps(b[cols[i]], b[cols[i + 1]], b[cols[i + 2]], b[cols[i + 3]],
                              b[cols[i + 4]], b[cols[i + 5]], b[cols[i + 6]], b[cols[i + 7]]);
    }
}

// MapRange where the processor has 256-bit lanes: the rows written eight
// samples at a time, each with the operations MapRow gives it; the domain
// mean summed as MapRange sums it. The same samples either way.
template <int Run>
__attribute__((target("avx2"))) void MapRangeWide(const PlacedRange& r, const std::uint32_t* cols,
                                                  const float* source, float* out,
                                                  std::uint32_t width) {
    const std::uint32_t* rows = cols + r.w;
    const float offset = RangeOffset<Run>(r, cols, source);
    const __m256 vs = _mm256_set1_ps(r.scale);
    const __m256 vo = _mm256_set1_ps(offset);
    const __m256 lo = _mm256_setzero_ps();
    const __m256 hi = _mm256_set1_ps(255.0f);
    for (std::uint32_t j = 0; j < r.h; ++j) {
        const float* b = source + rows[j];
        float* o = out + std::size_t{j} * width;
        std::uint32_t i = 0;
        for (;;) {
            const __m256 v = Load8<Run>(b, cols, i);
            _mm256_storeu_ps(
                o + i,
                _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(_mm256_mul_ps(v, vs), vo), lo), hi));
            if (i + 8 == r.w) {
                break;
            }
            // The last eight overlap those before, as MapRow's last four do.
            i = std::min(i + 8, r.w - 8);
        }
    }
}
#endif

// MapRange for a range of at most 2 x 2 samples, without its loops: at the
// coarse scales most ranges are this small, and there the loops' setting up
// and guessing wrong cost more than the samples. The same arithmetic as
// MapRange: a missing sample enters the sums as a zero, which changes no sum
// of samples (they are never below zero).
inline void MapTinyRange(const PlacedRange& r, const std::uint32_t* cols, int run,
                         const float* source, float* out, std::uint32_t width) {
    const std::uint32_t* rows = cols + r.w;
    const bool wide = r.w == 2;
    const bool tall = r.h == 2;
    const std::uint32_t c0 = cols[0];
    const std::uint32_t c1 = !wide ? c0 : run == 0 ? cols[1] : c0 + static_cast<std::uint32_t>(run);
    const float* row0 = source + rows[0];
    const float* row1 = source + rows[tall ? 1 : 0];
    const float v00 = row0[c0];
    const float v01 = wide ? row0[c1] : 0.0f;
    const float v10 = tall ? row1[c0] : 0.0f;
    const float v11 = wide && tall ? row1[c1] : 0.0f;
    const float sum = (v00 + v01) + (v10 + v11);
    const float offset = r.mean - r.scale * (sum / static_cast<float>(r.w * r.h));
    auto map = [&](float v) {
        const float o = r.scale * v + offset;
        return o < 0.0f ? 0.0f : o > 255.0f ? 255.0f : o;
    };
    out[0] = map(v00);
    if (wide) {
        out[1] = map(v01);
    }
    if (tall) {
        out[width] = map(v10);
        if (wide) {
            out[width + 1] = map(v11);
        }
    }
}

// Range r drawn from its tables, the loops chosen by its size and run.
inline void MapPlaced(const PlacedRange& r, const std::uint32_t* cols, int run, const float* source,
                      float* out, std::uint32_t width, [[maybe_unused]] bool wide) {
    if (r.w <= 2 && r.h <= 2) {
        MapTinyRange(r, cols, run, source, out, width);
        return;
    }
#ifdef FIF_WIDE_MAPS
    if (wide && r.w >= 8) {
        if (run == 1) {
            MapRangeWide<1>(r, cols, source, out, width);
        } else if (run == -1) {
            MapRangeWide<-1>(r, cols, source, out, width);
        } else {
            MapRangeWide<0>(r, cols, source, out, width);
        }
        return;
    }
#endif
    if (run == 1) {
        MapRange<1>(r, cols, source, out, width);
    } else if (run == -1) {
        MapRange<-1>(r, cols, source, out, width);
    } else {
        MapRange<0>(r, cols, source, out, width);
    }
}

// The kept tiny ranges' groups begin to end: MapTinyRange's arithmetic, the
// missing samples' zeros made by their weights.
void MapTinyRanges(const Placement::Tiny8* groups, std::size_t begin, std::size_t end,
                   const float* source, float* out) {
    for (std::size_t g = begin; g < end; ++g) {
        for (std::size_t k = 0; k < 8; ++k) {
            const Placement::Tiny t = Placement::Get(groups[g], k);
            const float v0 = source[t.from[0]];
            const float v1 = source[t.from[1]];
            const float v2 = source[t.from[2]];
            const float v3 = source[t.from[3]];
            const float sum = (v0 + v1 * t.there[0]) + (v2 * t.there[1] + v3 * t.there[2]);
            const float offset = t.mean - t.scale * (sum / t.count);
            auto map = [&](float v) {
                const float o = t.scale * v + offset;
                return o < 0.0f ? 0.0f : o > 255.0f ? 255.0f : o;
            };
            const float o0 = map(v0);
            const float o1 = map(v1);
            const float o2 = map(v2);
            const float o3 = map(v3);
            out[t.to[0]] = o0;
            out[t.to[1]] = o1;
            out[t.to[2]] = o2;
            out[t.to[3]] = o3;
        }
    }
}

#ifdef FIF_WIDE_MAPS
// MapTinyRanges a group at a time, its eight ranges in the lanes.
__attribute__((target("avx2"))) void MapTinyRangesWide(const Placement::Tiny8* groups,
                                                       std::size_t begin, std::size_t end,
                                                       const float* source, float* out) {
    const __m256 lo = _mm256_setzero_ps();
    const __m256 hi = _mm256_set1_ps(255.0f);
    for (std::size_t g = begin; g < end; ++g) {
        const Placement::Tiny8& t = groups[g];
        __m256 v[4];
        for (int q = 0; q < 4; ++q) {
            const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.from[q]));
            v[q] = _mm256_i32gather_ps(source, at, 4);
        }
        const __m256 scale = _mm256_loadu_ps(t.scale);
        const __m256 sum =
            _mm256_add_ps(_mm256_add_ps(v[0], _mm256_mul_ps(v[1], _mm256_loadu_ps(t.there[0]))),
                          _mm256_add_ps(_mm256_mul_ps(v[2], _mm256_loadu_ps(t.there[1])),
                                        _mm256_mul_ps(v[3], _mm256_loadu_ps(t.there[2]))));
        const __m256 offset =
            _mm256_sub_ps(_mm256_loadu_ps(t.mean),
                          _mm256_mul_ps(scale, _mm256_div_ps(sum, _mm256_loadu_ps(t.count))));
        alignas(32) float o[4][8];
        for (int q = 0; q < 4; ++q) {
            _mm256_store_ps(
                o[q],
                _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(_mm256_mul_ps(scale, v[q]), offset), lo),
                              hi));
        }
        for (int k = 0; k < 8; ++k) {
            for (int q = 0; q < 4; ++q) {
                out[t.to[q][k]] = o[q][k];
            }
        }
    }
}
#endif

// One application of the maps, reading `source` (laid out as the placement's
// source says) and writing every mapped range of `raster`, and with
// paint_flat each flat one too, in the same pass; a kept placement is applied
// whole, into its own raster, and paints nothing.
// Ranges cover disjoint rectangles and read only the source, so they can be
// drawn in any order and on any thread.
void Apply(const Placement& place, Span span, const float* source, const Target& target,
           int threads, bool paint_flat = false) {
    const auto& ranges = place.ranges();
#ifdef FIF_WIDE_MAPS
    static const bool wide = __builtin_cpu_supports("avx2");
#else
    constexpr bool wide = false;
#endif
    const bool fill = WideFill();
    if (place.kept()) {
        const auto& tiny = place.KeptTiny();
        ParallelFor(tiny.size(), threads, kRangesPerTask / 8,
                    [&](std::size_t begin, std::size_t end) {
#ifdef FIF_WIDE_MAPS
                        if (wide) {
                            MapTinyRangesWide(tiny.data(), begin, end, source, target.pixels);
                            return;
                        }
#endif
                        MapTinyRanges(tiny.data(), begin, end, source, target.pixels);
                    });
        const auto& kept = place.KeptRanges();
        ParallelFor(kept.size(), threads, kRangesPerTask, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                const PlacedRange& r = ranges[kept[i]];
                if (i + 1 < end) {
                    place.Prefetch(ranges[kept[i + 1]], source);
                }
                MapPlaced(r, place.KeptTables(i), place.KeptRun(i), source, target.At(r.x0, r.y0),
                          target.width, wide);
            }
        });
        return;
    }
    ParallelFor(
        span.end - span.begin, threads, kRangesPerTask, [&](std::size_t begin, std::size_t end) {
            std::vector<std::uint32_t> own(place.table());
            for (std::size_t k = span.begin + begin; k < span.begin + end; ++k) {
                const PlacedRange& r = ranges[k];
                if (r.scale == 0) {
                    if (paint_flat) {
                        PaintRange(r, target, fill);
                    }
                    continue;
                }
                const int run = place.Tables(r, own.data());
                for (std::size_t next = k + 1; next < span.begin + end; ++next) {
                    if (ranges[next].scale != 0) {
                        place.Prefetch(ranges[next], source);
                        break;
                    }
                }
                MapPlaced(r, own.data(), run, source, target.At(r.x0, r.y0), target.width, wide);
            }
        });
}

Raster TakeRaster(const Placement& place, Samples& spare) {
    Raster raster;
    raster.width = place.width();
    raster.height = place.height();
    raster.pixels = std::move(spare);
    raster.pixels.resize(std::size_t{raster.width} * raster.height);
    return raster;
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

namespace {

struct Rect {
    std::uint32_t x0, y0, x1, y1;
};

#ifdef __SSE2__
// The softening of four steps at once, each as Deblock's soften does it.
inline void Soften4(__m128& p1, __m128& p0, __m128& q0, __m128& q1, __m128 limit) {
    const __m128 d = _mm_sub_ps(q0, p0);
    const __m128 on = _mm_cmplt_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), d), limit);
    const __m128 eighth = _mm_mul_ps(d, _mm_set1_ps(0.125f));
    const __m128 quarter = _mm_mul_ps(d, _mm_set1_ps(0.25f));
    auto pick = [on](__m128 changed, __m128 kept) {
        return _mm_or_ps(_mm_and_ps(on, changed), _mm_andnot_ps(on, kept));
    };
    p1 = pick(_mm_add_ps(p1, eighth), p1);
    p0 = pick(_mm_add_ps(p0, quarter), p0);
    q0 = pick(_mm_sub_ps(q0, quarter), q0);
    q1 = pick(_mm_sub_ps(q1, eighth), q1);
}
#endif

#ifdef FIF_WIDE_MAPS
// Soften4 on eight steps at once, or on those of them in lanes.
__attribute__((target("avx2"), always_inline)) inline void Soften8(__m256& p1, __m256& p0,
                                                                   __m256& q0, __m256& q1,
                                                                   __m256 limit, __m256 lanes) {
    const __m256 d = _mm256_sub_ps(q0, p0);
    const __m256 on = _mm256_and_ps(
        lanes, _mm256_cmp_ps(_mm256_andnot_ps(_mm256_set1_ps(-0.0f), d), limit, _CMP_LT_OS));
    const __m256 eighth = _mm256_mul_ps(d, _mm256_set1_ps(0.125f));
    const __m256 quarter = _mm256_mul_ps(d, _mm256_set1_ps(0.25f));
    p1 = _mm256_blendv_ps(p1, _mm256_add_ps(p1, eighth), on);
    p0 = _mm256_blendv_ps(p0, _mm256_add_ps(p0, quarter), on);
    q0 = _mm256_blendv_ps(q0, _mm256_sub_ps(q0, quarter), on);
    q1 = _mm256_blendv_ps(q1, _mm256_sub_ps(q1, eighth), on);
}

// Four 4 x 4 blocks in the lanes of a to d (rows of the first in the low
// halves, of the second in the high) each turned about its diagonal.
__attribute__((target("avx2"), always_inline)) inline void Transpose8(__m256& a, __m256& b,
                                                                      __m256& c, __m256& d) {
    const __m256 t0 = _mm256_unpacklo_ps(a, b);
    const __m256 t1 = _mm256_unpackhi_ps(a, b);
    const __m256 t2 = _mm256_unpacklo_ps(c, d);
    const __m256 t3 = _mm256_unpackhi_ps(c, d);
    a = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
    b = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
    c = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
    d = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
}

// Deblock's softening across the edge left of x0 on rows y0 to y1, eight
// rows at a time: a last group of fewer is filled out with copies of its
// first row, softened alongside and dropped, since a block's rows left over
// after the whole groups cost more one by one than a group does.
__attribute__((target("avx2"))) void SoftenAcross8(const Target& target, std::uint32_t x0,
                                                   std::uint32_t y0, std::uint32_t y1,
                                                   float limit) {
    const __m256 vlimit = _mm256_set1_ps(limit);
    const __m256 all = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
    for (std::uint32_t y = y0; y < y1; y += 8) {
        const std::uint32_t count = std::min(y1 - y, 8u);
        float* row[8];
        for (std::uint32_t k = 0; k < 8; ++k) {
            row[k] = target.At(x0 - 2, y + (k < count ? k : 0));
        }
        __m256 p1 = _mm256_loadu2_m128(row[4], row[0]);
        __m256 p0 = _mm256_loadu2_m128(row[5], row[1]);
        __m256 q0 = _mm256_loadu2_m128(row[6], row[2]);
        __m256 q1 = _mm256_loadu2_m128(row[7], row[3]);
        Transpose8(p1, p0, q0, q1);
        Soften8(p1, p0, q0, q1, vlimit, all);
        Transpose8(p1, p0, q0, q1);
        if (count == 8) {
            _mm256_storeu2_m128(row[4], row[0], p1);
            _mm256_storeu2_m128(row[5], row[1], p0);
            _mm256_storeu2_m128(row[6], row[2], q0);
            _mm256_storeu2_m128(row[7], row[3], q1);
            continue;
        }
        alignas(32) float out[4][8];
        _mm256_store_ps(out[0], p1);
        _mm256_store_ps(out[1], p0);
        _mm256_store_ps(out[2], q0);
        _mm256_store_ps(out[3], q1);
        for (std::uint32_t k = 0; k < count; ++k) {
            std::memcpy(row[k], &out[k & 3][(k >> 2) * 4], 4 * sizeof(float));
        }
    }
}

// Deblock's softening of the edge above y0 from column x, eight columns at a
// time while they lie in the raster: the lanes past x1 keep the samples they
// read, so writing them back changes nothing. Gives where it stopped.
__attribute__((target("avx2"))) std::uint32_t SoftenDown8(const Target& target, std::uint32_t x,
                                                          std::uint32_t x1, std::uint32_t y0,
                                                          float limit) {
    static constexpr std::int32_t kLanes[16] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                0,  0,  0,  0,  0,  0,  0,  0};
    const __m256 vlimit = _mm256_set1_ps(limit);
    const std::ptrdiff_t stride = target.width;
    for (; x < x1 && x + 8 <= target.width; x += 8) {
        const std::uint32_t count = std::min(x1 - x, 8u);
        const __m256 lanes = _mm256_loadu_ps(reinterpret_cast<const float*>(kLanes + 8 - count));
        float* q0p = target.At(x, y0);
        __m256 p1 = _mm256_loadu_ps(q0p - 2 * stride);
        __m256 p0 = _mm256_loadu_ps(q0p - stride);
        __m256 q0 = _mm256_loadu_ps(q0p);
        __m256 q1 = _mm256_loadu_ps(q0p + stride);
        Soften8(p1, p0, q0, q1, vlimit, lanes);
        _mm256_storeu_ps(q0p - 2 * stride, p1);
        _mm256_storeu_ps(q0p - stride, p0);
        _mm256_storeu_ps(q0p, q0);
        _mm256_storeu_ps(q0p + stride, q1);
    }
    return std::min(x, x1);
}
#endif

// A step large enough is an edge of the picture itself and stays. Softens
// the blocks rect(0) to rect(count - 1), in that order; the target holds at
// least the rows they and the two above them cover, height is the whole
// raster's.
template <class Rects>
void Deblock(const Target& target, std::uint32_t height, std::size_t count, Rects rect,
             int strength) {
    if (strength <= 0 || target.width == 0) {
        return;
    }
    const float limit = 3.0f * strength;
    const std::uint32_t w = target.width;
    const std::uint32_t h = height;
    auto soften = [limit](float& p1, float& p0, float& q0, float& q1) {
        const float d = q0 - p0;
        if (std::fabs(d) < limit) {
            p1 += d * 0.125f;
            p0 += d * 0.25f;
            q0 -= d * 0.25f;
            q1 -= d * 0.125f;
        }
    };
#ifdef __SSE2__
    const __m128 vlimit = _mm_set1_ps(limit);
#endif
#ifdef FIF_WIDE_MAPS
    static const bool wide = __builtin_cpu_supports("avx2");
#endif
    for (std::size_t k = 0; k < count; ++k) {
        const auto [x0, y0, x1, y1] = rect(k);
        // Blocks drawn narrower than the filter are detail, not blocking.
        if (x1 < x0 + 4 || y1 < y0 + 4) {
            continue;
        }
        if (x0 >= 2 && x0 + 1 < w) {
            std::uint32_t y = y0;
#ifdef FIF_WIDE_MAPS
            if (wide) {
                SoftenAcross8(target, x0, y, y1, limit);
                y = y1;
            }
#endif
#ifdef __SSE2__
            // Four rows at a time, their samples across the edge turned into
            // columns and back: the rows do not touch each other, and the
            // branch on each step, which guesses wrong often, goes.
            for (; y + 4 <= y1; y += 4) {
                float* r0 = target.At(x0 - 2, y);
                float* r1 = target.At(x0 - 2, y + 1);
                float* r2 = target.At(x0 - 2, y + 2);
                float* r3 = target.At(x0 - 2, y + 3);
                __m128 p1 = _mm_loadu_ps(r0);
                __m128 p0 = _mm_loadu_ps(r1);
                __m128 q0 = _mm_loadu_ps(r2);
                __m128 q1 = _mm_loadu_ps(r3);
                _MM_TRANSPOSE4_PS(p1, p0, q0, q1);
                Soften4(p1, p0, q0, q1, vlimit);
                _MM_TRANSPOSE4_PS(p1, p0, q0, q1);
                _mm_storeu_ps(r0, p1);
                _mm_storeu_ps(r1, p0);
                _mm_storeu_ps(r2, q0);
                _mm_storeu_ps(r3, q1);
            }
#endif
            for (; y < y1; ++y) {
                float* row = target.At(x0, y);
                soften(row[-2], row[-1], row[0], row[1]);
            }
        }
        if (y0 >= 2 && y0 + 1 < h) {
            const std::ptrdiff_t stride = w;
            std::uint32_t x = x0;
#ifdef FIF_WIDE_MAPS
            if (wide) {
                x = SoftenDown8(target, x, x1, y0, limit);
            }
#endif
#ifdef __SSE2__
            // Four columns at a time, each as soften does it.
            for (; x + 4 <= x1; x += 4) {
                float* q0p = target.At(x, y0);
                float* p1p = q0p - 2 * stride;
                float* p0p = q0p - stride;
                float* q1p = q0p + stride;
                __m128 p1 = _mm_loadu_ps(p1p);
                __m128 p0 = _mm_loadu_ps(p0p);
                __m128 q0 = _mm_loadu_ps(q0p);
                __m128 q1 = _mm_loadu_ps(q1p);
                Soften4(p1, p0, q0, q1, vlimit);
                _mm_storeu_ps(p1p, p1);
                _mm_storeu_ps(p0p, p0);
                _mm_storeu_ps(q0p, q0);
                _mm_storeu_ps(q1p, q1);
            }
#endif
            for (; x < x1; ++x) {
                float* col = target.At(x, y0);
                soften(col[-2 * stride], col[-stride], col[0], col[stride]);
            }
        }
    }
}

Scale Halved(const Scale& scale, int times) {
    Scale s = scale;
    s.den_x <<= times;
    s.den_y <<= times;
    return s;
}

struct Drawn {
    Raster raster;
    int level = 0;
};

// The levels from the coarsest down to `last` (or the coarsest, when it is
// finer); an empty raster when cancelled.
Drawn DrawLevels(const PlaneLayout& layout, const std::vector<RangeCode>& codes, const Scale& scale,
                 RenderScratch& scratch, const RenderControl& control, int last) {
    const int threads = control.threads;
    // The coarsest level with a sample to draw starts from the means and is
    // iterated there, where an iteration costs a 4^level-th of one at the
    // asked scale.
    int level = kCoarsestLevel;
    while (level > 0 && (Halved(scale, level).MapX(layout.padded_width) == 0 ||
                         Halved(scale, level).MapY(layout.padded_height) == 0)) {
        --level;
    }
    Drawn drawn;
    drawn.level = level;
    Raster& previous = drawn.raster;
    {
        const Scale s = Halved(scale, level);
        Placement place(layout, codes, s,
                        Source{s, s.MapX(layout.padded_width), s.MapY(layout.padded_height), true});
        if (place.width() == 0 || place.height() == 0) {
            return {};
        }
        place.Keep();
        previous = TakeRaster(place, scratch.spare);
        PaintMeans(place, All(place), Whole(previous), threads);
        for (int i = 0; i < kCoarseIterations; ++i) {
            if (control.Cancelled()) {
                return {};
            }
            BoxFilter(previous, scratch.box, threads);
            Apply(place, All(place), scratch.box.data(), Whole(previous), threads);
        }
    }
    // Each finer level is the maps applied once to the level below: a domain
    // there is the domain here shrunk by 2 x 2 averaging, which is what this
    // level's drawing of it would give. The error left below shrinks by the
    // maps' contraction at each step up, and the detail each level adds is
    // drawn exactly.
    for (--level; level >= last; --level) {
        if (control.Cancelled()) {
            return {};
        }
        const Scale s = Halved(scale, level);
        const Placement place(
            layout, codes, s,
            Source{Halved(scale, level + 1), previous.width, previous.height, false});
        Raster raster = TakeRaster(place, scratch.spare);
        Apply(place, All(place), previous.pixels.data(), Whole(raster), threads, true);
        scratch.spare = std::move(previous.pixels);
        scratch.spare.clear();
        previous = std::move(raster);
        drawn.level = level;
    }
    return drawn;
}

}  // namespace

void DeblockPlane(Raster& raster, const std::vector<RangeCode>& codes, const Scale& s,
                  int strength) {
    Deblock(
        Whole(raster), raster.height, codes.size(),
        [&](std::size_t k) {
            const RangeCode& c = codes[k];
            const std::uint32_t n = 1u << c.log;
            return Rect{s.MapX(c.x), s.MapY(c.y), std::min(s.MapX(c.x + n), raster.width),
                        std::min(s.MapY(c.y + n), raster.height)};
        },
        strength);
}

Raster RenderPlane(const PlaneLayout& layout, const std::vector<RangeCode>& codes,
                   const Scale& scale, RenderScratch& scratch, const RenderControl& control) {
    return DrawLevels(layout, codes, scale, scratch, control, 0).raster;
}

struct PlaneBands::State {
    const PlaneLayout& layout;
    const std::vector<RangeCode>& codes;
    Scale scale;
    int deblock;
    RenderControl control;
    RenderScratch scratch;
    Drawn drawn;
    std::optional<Placement> place;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t top = 0;    // Side of a top block in plane samples.
    std::uint32_t bands = 0;  // Rows of top blocks.
    std::uint32_t band = 0;   // Next to draw.
    std::size_t range = 0;    // Next placed range.
    std::uint32_t base = 0;   // Row at the start of the buffer.
    std::uint32_t drawn_to = 0;
    std::uint32_t ready = 0;

    std::uint32_t BandStart(std::uint32_t t) const {
        return std::min(scale.MapY(std::uint64_t{t} * top), height);
    }
};

// A band's deblocking reaches this many rows above it.
constexpr std::uint32_t kKept = 2;
// Rows a reader may hold below those not yet final, beyond which the buffer
// grows.
constexpr std::uint32_t kWindow = 4;

PlaneBands::PlaneBands(const PlaneLayout& layout, const std::vector<RangeCode>& codes,
                       const Scale& scale, int deblock, const RenderControl& control)
    : state_(new State{layout, codes, scale, deblock, control, {}, {}, {}}) {}

PlaneBands::~PlaneBands() = default;

bool PlaneBands::Start() {
    State& s = *state_;
    s.drawn = DrawLevels(s.layout, s.codes, s.scale, s.scratch, s.control, 1);
    if (s.drawn.raster.pixels.empty()) {
        return false;
    }
    if (s.drawn.level == 0) {
        DeblockPlane(s.drawn.raster, s.codes, s.scale, s.deblock);
        s.width = s.drawn.raster.width;
        s.height = s.ready = s.drawn_to = s.drawn.raster.height;
        return true;
    }
    const Raster& previous = s.drawn.raster;
    s.place.emplace(s.layout, s.codes, s.scale,
                    Source{Halved(s.scale, 1), previous.width, previous.height, false});
    s.width = s.place->width();
    s.height = s.place->height();
    s.top = 1u << s.layout.max_log;
    s.bands = (s.layout.padded_height + s.top - 1) / s.top;
    std::uint32_t tallest = 0;
    for (std::uint32_t t = 0; t < s.bands; ++t) {
        tallest = std::max(tallest, s.BandStart(t + 1) - s.BandStart(t));
    }
    s.scratch.box.clear();
    s.scratch.box.resize(std::size_t{tallest + kKept + kWindow} * s.width);
    return true;
}

std::uint32_t PlaneBands::width() const {
    return state_->width;
}

std::uint32_t PlaneBands::height() const {
    return state_->height;
}

std::uint32_t PlaneBands::ready() const {
    return state_->ready;
}

const float* PlaneBands::Row(std::uint32_t y) const {
    const State& s = *state_;
    const Samples& rows = s.place ? s.scratch.box : s.drawn.raster.pixels;
    return rows.data() + std::size_t{y - s.base} * s.width;
}

namespace {

// The ranges of span drawn and softened one after the other, each while its
// samples are still in the cache: a range's softening reads only itself and
// the ranges left of it and above it, which come before it, and a range
// drawn later writes none of what it changed, so the samples are those of
// drawing them all and then softening them all.
void DrawAndSoften(const Placement& place, Span span, const float* source, const Target& target,
                   std::uint32_t height, int strength) {
    const auto& ranges = place.ranges();
    const bool fill = WideFill();
#ifdef FIF_WIDE_MAPS
    static const bool wide = __builtin_cpu_supports("avx2");
#else
    constexpr bool wide = false;
#endif
    std::vector<std::uint32_t> own(place.table());
    std::size_t next = span.begin;  // The next mapped range, for its prefetch.
    for (std::size_t k = span.begin; k < span.end; ++k) {
        const PlacedRange& r = ranges[k];
        if (r.scale == 0) {
            PaintRange(r, target, fill);
        } else {
            const int run = place.Tables(r, own.data());
            for (next = std::max(next, k + 1); next < span.end; ++next) {
                if (ranges[next].scale != 0) {
                    place.Prefetch(ranges[next], source);
                    break;
                }
            }
            MapPlaced(r, own.data(), run, source, target.At(r.x0, r.y0), target.width, wide);
        }
        Deblock(
            target, height, 1,
            [&](std::size_t) {
                return Rect{r.x0, r.y0, r.x0 + r.w, r.y0 + r.h};
            },
            strength);
    }
}

// The same, each step shared among the threads.
void DrawBandShared(const Placement& place, Span span, const float* source, const Target& target,
                    std::uint32_t height, int strength, int threads) {
    Apply(place, span, source, target, threads, true);
    // The ranges left out cover nothing, so they would soften nothing.
    Deblock(
        target, height, span.end - span.begin,
        [&](std::size_t k) {
            const PlacedRange& r = place.ranges()[span.begin + k];
            return Rect{r.x0, r.y0, r.x0 + r.w, r.y0 + r.h};
        },
        strength);
}

}  // namespace

// Codes come a row of top blocks after another, and a row's ranges, with the
// two rows above its blocks that their deblocking reaches, are all its
// drawing touches: once the next row of top blocks is drawn, all but its
// last two rows are final.
bool PlaneBands::DrawBand(std::uint32_t keep) {
    State& s = *state_;
    if (s.band >= s.bands) {
        return true;
    }
    if (s.control.Cancelled()) {
        return false;
    }
    const std::uint32_t width = s.width;
    const std::uint32_t y1 = s.BandStart(s.band + 1);
    Samples& rows = s.scratch.box;
    if (std::size_t{y1 - s.base} * width > rows.size()) {
        // Rows the reader let go of, and none that a later band may still
        // soften, leave the buffer.
        const std::uint32_t base = std::max(s.base, std::min(keep, s.ready));
        std::copy(rows.begin() + std::size_t{base - s.base} * width,
                  rows.begin() + std::size_t{s.drawn_to - s.base} * width, rows.begin());
        s.base = base;
        if (std::size_t{y1 - s.base} * width > rows.size()) {
            rows.resize(std::size_t{y1 - s.base} * width);
        }
    }
    const Placement& place = *s.place;
    const Target target{rows.data(), width, s.base};
    const std::size_t first_range = s.range;
    while (s.range < place.ranges().size() &&
           s.codes[place.ranges()[s.range].code].y / s.top == s.band) {
        ++s.range;
    }
    const Span span{first_range, s.range};
    if (s.control.threads <= 1) {
        DrawAndSoften(place, span, s.drawn.raster.pixels.data(), target, s.height, s.deblock);
    } else {
        DrawBandShared(place, span, s.drawn.raster.pixels.data(), target, s.height, s.deblock,
                       s.control.threads);
    }
    ++s.band;
    s.drawn_to = y1;
    s.ready = s.band == s.bands ? y1 : std::max(s.ready, y1 > kKept ? y1 - kKept : 0);
    return true;
}

bool PlaneBands::Need(std::uint32_t from, std::uint32_t to) {
    while (state_->ready < to && state_->band < state_->bands) {
        if (!DrawBand(from)) {
            return false;
        }
    }
    return true;
}

bool RenderPlaneRows(const PlaneLayout& layout, const std::vector<RangeCode>& codes,
                     const Scale& scale, int deblock, const RenderControl& control,
                     const RowSink& sink) {
    PlaneBands bands(layout, codes, scale, deblock, control);
    if (!bands.Start()) {
        return false;
    }
    std::uint32_t done = 0;  // Rows handed on.
    while (done < bands.height()) {
        if (!bands.DrawBand(done)) {
            return false;
        }
        const std::uint32_t ready = bands.ready();
        if (ready > done) {
            sink(done, ready - done, bands.Row(done), bands.width());
            done = ready;
        }
    }
    return true;
}

Raster RenderPlane(const PlaneLayout& layout, const std::vector<RangeCode>& codes,
                   const Scale& scale) {
    RenderScratch scratch;
    return RenderPlane(layout, codes, scale, scratch, RenderControl{});
}

}  // namespace fif
