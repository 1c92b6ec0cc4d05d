#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "fif/colour.h"
#include "fif/container.h"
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

// The plane padded to its layout by repeating the last column and row.
std::vector<float> Pad(const std::vector<float>& plane, const PlaneLayout& layout) {
    std::vector<float> out(std::size_t{layout.padded_width} * layout.padded_height);
    for (std::uint32_t y = 0; y < layout.padded_height; ++y) {
        const float* row = &plane[std::size_t{std::min(y, layout.height - 1)} * layout.width];
        float* o = &out[std::size_t{y} * layout.padded_width];
        for (std::uint32_t x = 0; x < layout.padded_width; ++x) {
            o[x] = row[std::min(x, layout.width - 1)];
        }
    }
    return out;
}

struct Planes {
    int count = 1;
    std::array<std::vector<float>, 3> samples;
    std::array<std::uint32_t, 3> width{};
    std::array<std::uint32_t, 3> height{};
};

Planes Split(std::span<const std::uint8_t> pixels, std::uint32_t w, std::uint32_t h, int channels) {
    Planes planes;
    planes.count = channels == 1 ? 1 : 3;
    planes.width[0] = w;
    planes.height[0] = h;
    planes.samples[0].resize(std::size_t{w} * h);
    if (channels == 1) {
        for (std::size_t i = 0; i < planes.samples[0].size(); ++i) {
            planes.samples[0][i] = pixels[i];
        }
        return planes;
    }
    std::vector<float> cb(std::size_t{w} * h);
    std::vector<float> cr(std::size_t{w} * h);
    for (std::size_t i = 0; i < cb.size(); ++i) {
        const Ycc c = ToYcc(pixels[3 * i], pixels[3 * i + 1], pixels[3 * i + 2]);
        planes.samples[0][i] = c.y;
        cb[i] = c.cb;
        cr[i] = c.cr;
    }
    const std::uint32_t cw = (w + 1) / 2;
    const std::uint32_t ch = (h + 1) / 2;
    for (int p = 1; p < 3; ++p) {
        const std::vector<float>& full = p == 1 ? cb : cr;
        planes.width[p] = cw;
        planes.height[p] = ch;
        planes.samples[p].resize(std::size_t{cw} * ch);
        for (std::uint32_t y = 0; y < ch; ++y) {
            const std::uint32_t y0 = 2 * y;
            const std::uint32_t y1 = std::min(2 * y + 1, h - 1);
            for (std::uint32_t x = 0; x < cw; ++x) {
                const std::uint32_t x0 = 2 * x;
                const std::uint32_t x1 = std::min(2 * x + 1, w - 1);
                planes.samples[p][std::size_t{y} * cw + x] =
                    0.25f * (full[std::size_t{y0} * w + x0] + full[std::size_t{y0} * w + x1] +
                             full[std::size_t{y1} * w + x0] + full[std::size_t{y1} * w + x1]);
            }
        }
    }
    return planes;
}

// Squared error of a native-size drawing against the plane, visible part only.
double PlaneError(const Raster& r, const std::vector<float>& plane, const PlaneLayout& layout) {
    double error = 0;
    for (std::uint32_t y = 0; y < layout.height; ++y) {
        for (std::uint32_t x = 0; x < layout.width; ++x) {
            const float v =
                std::clamp(std::round(r.pixels[std::size_t{y} * r.width + x]), 0.0f, 255.0f);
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

}  // namespace

EncodeResult Encode(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height,
                    int channels, const EncodeOptions& options) {
    EncodeResult result;
    if ((channels != 1 && channels != 3) || width == 0 || height == 0 || width > kMaxDimension ||
        height > kMaxDimension || std::uint64_t{width} * height > kMaxPixels ||
        pixels.size() < std::uint64_t{width} * height * channels || !(options.target_bpp >= 0) ||
        options.target_bpp > 64) {
        result.error = Error::kBadInput;
        return result;
    }
    try {
        const Planes planes = Split(pixels, width, height, channels);
        Header header;
        header.model = channels == 1 ? kModelGrey : kModelYCbCr420;
        header.width = width;
        header.height = height;
        header.planes = planes.count;

        const bool aimed = options.target_bpp > 0;
        float lambda_low = aimed ? kMinLambda : LambdaForQuality(options.quality);
        const float lambda_high = LambdaForQuality(1);

        std::vector<std::unique_ptr<PlaneSearch>> searches;
        std::array<PlaneLayout, 3> layouts;
        // A search made for a trade serves every larger one: what it leaves
        // out could not pay for a domain there. Aiming at a rate, the search
        // starts at a middling trade, which is quick, and is made again at
        // smaller ones while the file still fits at the trade it was made for.
        const double search_share = aimed ? 0.8 : 0.95;
        for (int p = 0; p < planes.count; ++p) {
            header.plane[p] = p == 0 ? kLumaParams : kChromaParams;
            layouts[p] = MakeLayout(planes.width[p], planes.height[p], header.plane[p]);
        }
        std::array<std::vector<RangeCode>, 3> codes;
        auto code = [&](float lambda, std::vector<std::uint8_t>& payload) {
            RangeEncoder coder;
            for (int p = 0; p < planes.count; ++p) {
                const float weighted = lambda * (p == 0 ? 1.0f : kChromaWeight);
                codes[p] = searches[p]->Choose(weighted);
                if (!WritePlane(coder, layouts[p], codes[p], weighted)) {
                    return false;
                }
            }
            payload = coder.Finish();
            return true;
        };
        const double budget = options.target_bpp * width * height / 8.0;
        auto fits = [&](const std::vector<std::uint8_t>& payload) {
            return payload.size() + HeaderBytes(planes.count) + 4 <= budget;
        };

        float search_lambda = aimed ? kAimedFirstLambda : lambda_low;
        float above_lambda = lambda_high;
        std::vector<std::uint8_t> trial;
        for (int pass = 0;; ++pass) {
            searches.clear();
            // Each pass gets half the progress the one before had.
            const double start = search_share * (1 - std::ldexp(1.0, -pass));
            const double span = search_share * std::ldexp(1.0, -pass - (aimed ? 1 : 0));
            const double shares[3] = {planes.count == 1 ? 1.0 : 0.7, 0.15, 0.15};
            double done = 0;
            for (int p = 0; p < planes.count; ++p) {
                SearchOptions search;
                search.threads = ThreadCount(options.threads);
                search.isometries = options.isometries;
                search.lambda = search_lambda * (p == 0 ? 1.0f : kChromaWeight);
                if (options.progress) {
                    search.progress = [&, p](double f) {
                        options.progress(start + span * (done + shares[p] * f));
                    };
                }
                searches.push_back(std::make_unique<PlaneSearch>(Pad(planes.samples[p], layouts[p]),
                                                                 layouts[p], search));
                done += shares[p];
            }
            if (!aimed || search_lambda <= lambda_low) {
                break;
            }
            if (!code(search_lambda, trial)) {
                result.error = Error::kBadInput;
                return result;
            }
            if (!fits(trial)) {
                break;
            }
            // Sizes go roughly as lambda^-0.6: aim a little below the trade
            // that should fill the budget.
            above_lambda = search_lambda;
            const double ratio = static_cast<double>(trial.size()) / std::max(1.0, budget);
            const float guess = static_cast<float>(search_lambda * std::pow(ratio, 1 / 0.6) / 2);
            search_lambda = std::max(lambda_low, std::min(guess, search_lambda / kAimedMinStep));
        }
        lambda_low = search_lambda;

        std::vector<std::uint8_t> payload;
        if (!aimed) {
            if (!code(lambda_low, payload)) {
                result.error = Error::kBadInput;
                return result;
            }
        } else {
            // The file size falls as lambda rises: bisect on its logarithm
            // for the best picture that fits.
            double lo = std::log(lambda_low);
            double hi = std::log(above_lambda);
            float best_lambda = above_lambda;
            for (int i = 0; i < kRateTrials; ++i) {
                const double mid = i == 0 ? lo : 0.5 * (lo + hi);
                const float lambda = static_cast<float>(std::exp(mid));
                if (!code(lambda, trial)) {
                    result.error = Error::kBadInput;
                    return result;
                }
                if (options.progress) {
                    options.progress(search_share +
                                     (1 - search_share) * 0.9 * (i + 1) / kRateTrials);
                }
                if (fits(trial)) {
                    best_lambda = lambda;
                    if (i == 0) {
                        break;
                    }
                    hi = mid;
                } else {
                    lo = mid;
                }
            }
            if (!code(best_lambda, payload)) {
                result.error = Error::kBadInput;
                return result;
            }
        }
        for (int p = 0; p < planes.count; ++p) {
            header.plane[p].deblock =
                static_cast<std::uint8_t>(ChooseDeblock(layouts[p], codes[p], planes.samples[p]));
        }
        result.bytes = WriteFile(header, payload);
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
