#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "fif/container.h"
#include "fif/encode_planes.h"
#include "fif/fif.h"
#include "fif/parallel.h"
#include "fif/plane_search.h"
#include "fif/render.h"

namespace fif {
namespace {

constexpr PlaneParams kLumaParams{6, 1, 0};
constexpr PlaneParams kChromaParams{5, 2, 0};
// Chroma error weighs less than luma error: the eye sees it less.
constexpr float kChromaWeight = 4.0f;
// Bisection steps on the trade when aiming at a rate: the last ones move it
// by about 2 %.
constexpr int kRateTrials = 9;
// The finest trade a rate is aimed with: below quality 100, for smooth
// pictures that reach a high rate only there.
constexpr float kMinLambda = 0.25f;
// Aiming at a rate, the first search is made for this trade, then for
// smaller ones, at least this many times smaller, while the file still fits.
constexpr float kAimedFirstLambda = 64.0f;
constexpr float kAimedMinStep = 1.5f;
constexpr std::array<int, 12> kDeblockTrials = {0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 15};

float LambdaForQuality(int quality) {
    const int q = std::clamp(quality, 1, 100);
    return 2.0f * std::exp2((100 - q) / 10.0f);
}

bool UsableInput(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height,
                 int channels, const EncodeOptions& options) {
    return (channels == 1 || channels == 3) && width != 0 && height != 0 &&
           width <= kMaxDimension && height <= kMaxDimension &&
           std::uint64_t{width} * height <= kMaxPixels &&
           pixels.size() >= std::uint64_t{width} * height * channels && options.target_bpp >= 0 &&
           options.target_bpp <= 64;
}

// What the steps of one encoding share.
struct Encoding {
    Encoding(const EncodeOptions& options, Planes planes)
        : options(options), planes(std::move(planes)) {}

    const EncodeOptions& options;
    Planes planes;
    Header header;
    std::array<PlaneLayout, 3> layouts;
    std::vector<std::unique_ptr<PlaneSearch>> searches;
    std::array<std::vector<RangeCode>, 3> codes;  // As last coded.
    bool aimed = false;
    double budget = 0;  // Bytes an aimed file may take.
    // The share of the progress the searches take; the rest is coding.
    double search_share = 0;
};

Encoding Prepare(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height,
                 int channels, const EncodeOptions& options) {
    Encoding e{options, SplitPlanes(pixels, width, height, channels)};
    e.header.model = channels == 1 ? kModelGrey : kModelYCbCr420;
    e.header.width = width;
    e.header.height = height;
    e.header.planes = e.planes.count;
    for (int p = 0; p < e.planes.count; ++p) {
        e.header.plane[p] = p == 0 ? kLumaParams : kChromaParams;
        e.layouts[p] = MakeLayout(e.planes.width[p], e.planes.height[p], e.header.plane[p]);
    }
    e.aimed = options.target_bpp > 0;
    e.budget = options.target_bpp * width * height / 8.0;
    e.search_share = e.aimed ? 0.8 : 0.95;
    return e;
}

// Searches every plane for the trade lambda; each pass gets half the
// progress the one before had.
void SearchPlanes(Encoding& e, float lambda, int pass) {
    e.searches.clear();
    const double start = e.search_share * (1 - std::ldexp(1.0, -pass));
    const double span = e.search_share * std::ldexp(1.0, -pass - (e.aimed ? 1 : 0));
    const double shares[3] = {e.planes.count == 1 ? 1.0 : 0.7, 0.15, 0.15};
    double done = 0;
    for (int p = 0; p < e.planes.count; ++p) {
        SearchOptions search;
        search.threads = ThreadCount(e.options.threads);
        search.isometries = e.options.isometries;
        search.lambda = lambda * (p == 0 ? 1.0f : kChromaWeight);
        if (e.options.progress) {
            search.progress = [&, p](double f) {
                e.options.progress(start + span * (done + shares[p] * f));
            };
        }
        e.searches.push_back(std::make_unique<PlaneSearch>(
            PadPlane(e.planes.samples[p], e.layouts[p]), e.layouts[p], search));
        done += shares[p];
    }
}

// Chooses and codes every plane's maps at the trade lambda.
[[nodiscard]] bool CodeAt(Encoding& e, float lambda, std::vector<std::uint8_t>& payload) {
    RangeEncoder coder;
    for (int p = 0; p < e.planes.count; ++p) {
        const float weighted = lambda * (p == 0 ? 1.0f : kChromaWeight);
        e.codes[p] = e.searches[p]->Choose(weighted);
        if (!WritePlane(coder, e.layouts[p], e.codes[p], weighted)) {
            return false;
        }
    }
    payload = coder.Finish();
    return true;
}

bool Fits(const Encoding& e, const std::vector<std::uint8_t>& payload) {
    return payload.size() + HeaderBytes(e.planes.count) + 4 <= e.budget;
}

[[nodiscard]] bool EncodeAtQuality(Encoding& e, std::vector<std::uint8_t>& payload) {
    const float lambda = LambdaForQuality(e.options.quality);
    SearchPlanes(e, lambda, 0);
    return CodeAt(e, lambda, payload);
}

// A search made for a trade serves every larger one: what it leaves out
// could not pay for a domain there. So the search starts at a middling
// trade, which is quick, and is made again at smaller ones while the file
// still fits at the trade it was made for. On return, search_lambda is the
// trade of the last search and above_lambda the smallest known to fit.
[[nodiscard]] bool SearchForRate(Encoding& e, float& search_lambda, float& above_lambda) {
    std::vector<std::uint8_t> trial;
    for (int pass = 0;; ++pass) {
        SearchPlanes(e, search_lambda, pass);
        if (search_lambda <= kMinLambda) {
            return true;
        }
        if (!CodeAt(e, search_lambda, trial)) {
            return false;
        }
        if (!Fits(e, trial)) {
            return true;
        }
        // Sizes go roughly as lambda^-0.6: aim a little below the trade
        // that should fill the budget.
        above_lambda = search_lambda;
        const double ratio = static_cast<double>(trial.size()) / std::max(1.0, e.budget);
        const float guess = static_cast<float>(search_lambda * std::pow(ratio, 1 / 0.6) / 2);
        search_lambda = std::max(kMinLambda, std::min(guess, search_lambda / kAimedMinStep));
    }
}

// The file size falls as lambda rises: bisects on its logarithm between
// the two trades for the best picture that fits.
[[nodiscard]] bool AimAtRate(Encoding& e, float low_lambda, float above_lambda,
                             std::vector<std::uint8_t>& payload) {
    double lo = std::log(low_lambda);
    double hi = std::log(above_lambda);
    float best_lambda = above_lambda;
    std::vector<std::uint8_t> trial;
    for (int i = 0; i < kRateTrials; ++i) {
        const double mid = i == 0 ? lo : 0.5 * (lo + hi);
        const float lambda = static_cast<float>(std::exp(mid));
        if (!CodeAt(e, lambda, trial)) {
            return false;
        }
        if (e.options.progress) {
            e.options.progress(e.search_share + (1 - e.search_share) * 0.9 * (i + 1) / kRateTrials);
        }
        if (Fits(e, trial)) {
            best_lambda = lambda;
            if (i == 0) {
                break;
            }
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return CodeAt(e, best_lambda, payload);
}

[[nodiscard]] bool EncodeAtRate(Encoding& e, std::vector<std::uint8_t>& payload) {
    float search_lambda = kAimedFirstLambda;
    float above_lambda = LambdaForQuality(1);
    return SearchForRate(e, search_lambda, above_lambda) &&
           AimAtRate(e, search_lambda, above_lambda, payload);
}

// std::clamp(std::round(v), 0, 255) without the library call, which took
// most of the time of the strength trials: rounding half away from zero
// commutes with the clamp, and below 256 the truncation is exact.
inline float RoundToByte(float v) {
    const float c = v > 0.0f ? (v < 255.0f ? v : 255.0f) : 0.0f;
    const float whole = static_cast<float>(static_cast<int>(c));
    return c - whole >= 0.5f ? whole + 1.0f : whole;
}

// Squared error of a native-size drawing against the plane, visible part only.
double PlaneError(const Raster& r, const std::vector<float>& plane, const PlaneLayout& layout) {
    double error = 0;
    for (std::uint32_t y = 0; y < layout.height; ++y) {
        for (std::uint32_t x = 0; x < layout.width; ++x) {
            const float v = RoundToByte(r.pixels[std::size_t{y} * r.width + x]);
            const float d = v - plane[std::size_t{y} * layout.width + x];
            error += d * d;
        }
    }
    return error;
}

int ChooseDeblock(const PlaneLayout& layout, const std::vector<RangeCode>& codes,
                  const std::vector<float>& plane) {
    const Scale native{};
    const Raster drawn = RenderPlane(layout, codes, native);
    int best = 0;
    double best_error = 0;
    for (int strength : kDeblockTrials) {
        Raster trial = drawn;
        DeblockPlane(trial, codes, native, strength);
        const double error = PlaneError(trial, plane, layout);
        if (strength == 0 || error < best_error) {
            best = strength;
            best_error = error;
        }
    }
    return best;
}

// The strength that brings each plane, as last coded, closest to the picture.
void ChooseDeblocking(Encoding& e) {
    for (int p = 0; p < e.planes.count; ++p) {
        e.header.plane[p].deblock =
            static_cast<std::uint8_t>(ChooseDeblock(e.layouts[p], e.codes[p], e.planes.samples[p]));
    }
}

}  // namespace

EncodeResult Encode(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height,
                    int channels, const EncodeOptions& options) {
    EncodeResult result;
    if (!UsableInput(pixels, width, height, channels, options)) {
        result.error = Error::kBadInput;
        return result;
    }
    try {
        Encoding e = Prepare(pixels, width, height, channels, options);
        std::vector<std::uint8_t> payload;
        if (!(e.aimed ? EncodeAtRate(e, payload) : EncodeAtQuality(e, payload))) {
            result.error = Error::kBadInput;
            return result;
        }
        ChooseDeblocking(e);
        result.bytes = WriteFile(e.header, payload);
        if (options.progress) {
            options.progress(1.0);
        }
    } catch (const std::bad_alloc&) {
        result.error = Error::kOutOfMemory;
        result.bytes.clear();
    }
    return result;
}

}  // namespace fif
