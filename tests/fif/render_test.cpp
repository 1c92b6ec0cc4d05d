// Drawing a plane: however the drawing gets there, at the picture's own size
// it must land on the attractor the maps define, and at other sizes on that
// attractor averaged to the size.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "fif/block_math.h"
#include "fif/container.h"
#include "fif/fif.h"
#include "fif/plane_syntax.h"
#include "fif/range_coder.h"
#include "fif/render.h"
#include "tests/fif/test_pictures.h"

namespace {

// Compares the renderer with slow, plain versions of the same work written out here. Maps encodes
// a grey picture once and LumaMaps reads its block codes back; Attractor iterates those codes
// directly, and Shrink and Psnr bring two results to one size and measure them. Drawing is held to
// that attractor within a PSNR floor. Banded drawing and edge softening are held bit for bit, to
// the whole-plane path and to SoftenPlainly.
struct Plane {
    fif::PlaneLayout layout;
    std::vector<fif::RangeCode> codes;
};

// The luma plane's maps from a file.
Plane LumaMaps(const std::vector<std::uint8_t>& file) {
    fif::Header header;
    std::size_t header_bytes = 0;
    Plane plane;
    // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to return
    // a plane. A failure is recorded and the code runs on.
    EXPECT_EQ(fif::ParseHeader(file, header, header_bytes), fif::Error::kNone);
    const std::span<const std::uint8_t> bytes(file);
    // The coder sees the payload alone, without the header or the closing checksum. The luma plane
    // comes first in it, so nothing has to be skipped.
    fif::RangeDecoder coder(bytes.subspan(header_bytes, header.payload_bytes));
    // The layout must be the one the encoder used, because ReadPlane works from it; it is
    // therefore built from the header before any code is read.
    plane.layout = fif::MakeLayout(header.width, header.height, header.plane[0]);
    EXPECT_TRUE(fif::ReadPlane(coder, plane.layout, plane.codes));
    return plane;
}

// The attractor at the plane's own size, straight from the definition of a
// map: each domain shrunk by averaging 2 x 2 samples, iterated until nothing
// moves.
std::vector<float> Attractor(const Plane& plane) {
    const std::uint32_t w = plane.layout.padded_width;
    const std::uint32_t h = plane.layout.padded_height;
    // Mid-grey is only a starting guess, which the repeated mapping is meant to replace.
    std::vector<float> picture(std::size_t{w} * h, 128.0f);
    std::vector<float> next(picture.size());
    // A fixed count with no test for convergence. Each round reads picture and writes next, so a
    // block never sees samples already redrawn in the same round, and the order of the codes does
    // not matter.
    for (int iteration = 0; iteration < 40; ++iteration) {
        for (const fif::RangeCode& c : plane.codes) {
            const std::uint32_t n = 1u << c.log;
            std::vector<float> shrunk(std::size_t{n} * n);
            float mean = 0;
            for (std::uint32_t b = 0; b < n; ++b) {
                for (std::uint32_t a = 0; a < n; ++a) {
                    // The domain is twice the block's side, so sample (a, b) covers the two
                    // columns and two rows starting at twice its position; p[w] is the sample just
                    // below p[0].
                    const float* p =
                        &picture[std::size_t{c.domain_y + 2 * b} * w + c.domain_x + 2 * a];
                    shrunk[b * n + a] = 0.25f * (p[0] + p[1] + p[w] + p[w + 1]);
                    mean += shrunk[b * n + a];
                }
            }
            mean /= static_cast<float>(n * n);
            const float s = static_cast<float>(c.scale) / fif::kScaleSteps;
            for (std::uint32_t j = 0; j < n; ++j) {
                for (std::uint32_t i = 0; i < n; ++i) {
                    std::uint32_t a = 0;
                    std::uint32_t b = 0;
                    // Turns the block's position (i, j) into the shrunk domain's (a, b) according
                    // to the code's orientation.
                    fif::IsoMap(c.iso, i, j, n, a, b);
                    // Taking the domain's mean away first leaves c.mean in charge of the block's
                    // brightness. With s = 0.5, a sample of 110 in a domain of mean 100 and c.mean
                    // = 50 gives 0.5 * 10 + 50 = 55. A scale of zero is a flat block.
                    const float v = c.scale == 0 ? c.mean : s * (shrunk[b * n + a] - mean) + c.mean;
                    next[std::size_t{c.y + j} * w + c.x + i] = std::clamp(v, 0.0f, 255.0f);
                }
            }
        }
        // What was just drawn becomes the next round's source. The old buffer is reused without
        // clearing, which is right only because the blocks cover the whole padded plane.
        std::swap(picture, next);
    }
    return picture;
}

// f x f blocks of a w-wide picture averaged to one sample each.
std::vector<float> Shrink(const std::vector<float>& picture, std::uint32_t w, std::uint32_t h,
                          std::uint32_t f) {
    // Whole-number division: columns or rows left over when f does not divide a side are dropped.
    // With f = 2, output sample (1, 0) averages columns 2 and 3 of rows 0 and 1.
    std::vector<float> out(std::size_t{w / f} * (h / f));
    for (std::uint32_t y = 0; y < h / f; ++y) {
        for (std::uint32_t x = 0; x < w / f; ++x) {
            float sum = 0;
            for (std::uint32_t v = 0; v < f; ++v) {
                for (std::uint32_t u = 0; u < f; ++u) {
                    sum += picture[std::size_t{y * f + v} * w + x * f + u];
                }
            }
            out[std::size_t{y} * (w / f) + x] = sum / static_cast<float>(f * f);
        }
    }
    return out;
}

// Peak signal to noise in decibels for samples from 0 to 255; a mean squared error of 0.65 gives
// about 50. Reads b at each index of a, so b must be at least as long and a not empty.
double Psnr(const std::vector<float>& a, const std::vector<float>& b) {
    double error = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        error += (a[i] - b[i]) * (a[i] - b[i]);
    }
    const double mse = error / static_cast<double>(a.size());
    // Equal inputs would divide by zero, so they get a fixed high score instead.
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Encoded on first use and shared by the tests that draw real maps. Grey gives a file with a
// single plane, and isometries let the encoder pick turned domains, so that orientation is tested
// as well.
const Plane& Maps() {
    static const Plane plane = [] {
        fif::EncodeOptions options;
        options.quality = 90;
        options.isometries = true;
        const auto encoded = fif::Encode(fif_test::MakePicture(256, 192, 1), 256, 192, 1, options);
        return LumaMaps(encoded.bytes);
    }();
    return plane;
}

TEST(Render, LandsOnTheAttractorAtItsOwnSize) {
    const Plane& plane = Maps();
    ASSERT_FALSE(plane.codes.empty());
    // A default Scale draws the plane at its own size. That size is the padded one, whole blocks
    // included, and not the picture's.
    const fif::Raster drawn = fif::RenderPlane(plane.layout, plane.codes, fif::Scale{});
    ASSERT_EQ(drawn.width, plane.layout.padded_width);
    ASSERT_EQ(drawn.height, plane.layout.padded_height);
    const std::vector<float> drawn_samples(drawn.pixels.begin(), drawn.pixels.end());
    EXPECT_GT(Psnr(drawn_samples, Attractor(plane)), 50);
}

// Drawn at a size that divides or multiplies the picture's, averaging brings
// it back to the attractor at the coarser of the two sizes.
TEST(Render, OtherSizesAverageToTheAttractor) {
    const Plane& plane = Maps();
    const std::uint32_t w = plane.layout.padded_width;
    const std::uint32_t h = plane.layout.padded_height;
    const std::vector<float> attractor = Attractor(plane);
    struct Case {
        std::uint64_t num, den;
        double min_psnr;
    };
    for (const Case c : {Case{1, 2, 46}, Case{1, 4, 38}, Case{2, 1, 60}}) {
        const fif::Raster drawn =
            fif::RenderPlane(plane.layout, plane.codes, fif::Scale{c.num, c.den, c.num, c.den});
        const std::vector<float> samples(drawn.pixels.begin(), drawn.pixels.end());
        // An enlarged drawing is shrunk to the plane's size; a reduced one is compared with the
        // attractor shrunk to the drawing's size. The factor 2 in the first branch fits the one
        // enlarging case, so another would need its own.
        if (c.num > 1) {
            ASSERT_EQ(drawn.width, w * c.num);
            EXPECT_GT(Psnr(Shrink(samples, drawn.width, drawn.height, 2), attractor), c.min_psnr)
                << c.num << "/" << c.den;
        } else {
            ASSERT_EQ(drawn.width, w / c.den);
            EXPECT_GT(Psnr(samples, Shrink(attractor, w, h, static_cast<std::uint32_t>(c.den))),
                      c.min_psnr)
                << c.num << "/" << c.den;
        }
    }
}

// Drawn band by band, each band's blocks drawn and softened on one thread or
// drawn on several and softened after, the rows are those of the whole plane
// drawn and then softened, bit for bit.
TEST(Render, BandsGiveTheWholePlanesSamples) {
    const Plane& plane = Maps();
    struct Case {
        fif::Scale scale;
        int deblock;
    };
    for (const Case c :
         {Case{fif::Scale{}, 15}, Case{fif::Scale{3, 4, 5, 7}, 6}, Case{fif::Scale{2, 1, 2, 1}, 11},
          Case{fif::Scale{1, 3, 1, 3}, 15}, Case{fif::Scale{7, 5, 9, 10}, 0}}) {
        // The reference: the whole plane drawn first and softened afterwards, in two separate
        // calls.
        fif::Raster whole = fif::RenderPlane(plane.layout, plane.codes, c.scale);
        fif::DeblockPlane(whole, plane.codes, c.scale, c.deblock);
        ASSERT_FALSE(whole.pixels.empty());
        for (const int threads : {1, 3}) {
            fif::RenderControl control;
            control.threads = threads;
            std::vector<float> rows;
            std::uint32_t width = 0;
            ASSERT_TRUE(fif::RenderPlaneRows(
                plane.layout, plane.codes, c.scale, c.deblock, control,
                [&](std::uint32_t y, std::uint32_t count, const float* samples, std::uint32_t w) {
                    // Each band must start where the last one ended, in order and without a gap,
                    // on three threads too. The insert takes no lock, so the calls must not
                    // overlap either.
                    EXPECT_EQ(y * w, rows.size());
                    width = w;
                    rows.insert(rows.end(), samples, samples + std::size_t{count} * w);
                }));
            ASSERT_EQ(width, whole.width);
            ASSERT_EQ(rows.size(), whole.pixels.size());
            // Compares the bits of the floats, so even a difference in the last place fails. The
            // sizes are asserted first because memcmp reads both buffers to the same length.
            EXPECT_EQ(std::memcmp(rows.data(), whole.pixels.data(), rows.size() * sizeof(float)), 0)
                << c.scale.num_x << "/" << c.scale.den_x << " x " << c.scale.num_y << "/"
                << c.scale.den_y << " on " << threads << " threads, deblock " << c.deblock;
        }
    }
}

// The softening done plainly, a step at a time, block after block.
void SoftenPlainly(fif::Raster& raster, const std::vector<fif::RangeCode>& codes,
                   const fif::Scale& s, int strength) {
    // At strength 6 a step of 18 or more is taken for real detail and left alone; at strength 0
    // nothing is softened.
    const float limit = 3.0f * strength;
    const std::uint32_t w = raster.width;
    const std::uint32_t h = raster.height;
    // Works on four samples in a line, with the block edge between the second and third. The step
    // d is measured once, before any of them changes. For 10, 10, 18, 18 it is 8 and the result is
    // 11, 12, 16, 17.
    auto soften = [&](float* p, std::size_t step) {
        const float d = p[2 * step] - p[step];
        if (std::fabs(d) < limit) {
            p[0] += d * 0.125f;
            p[step] += d * 0.25f;
            p[2 * step] -= d * 0.25f;
            p[3 * step] -= d * 0.125f;
        }
    };
    // Each block softens only its left and top edges, so an edge between two blocks is done once,
    // by the block to its right or below it.
    for (const fif::RangeCode& c : codes) {
        const std::uint32_t n = 1u << c.log;
        const std::uint32_t x0 = s.MapX(c.x);
        const std::uint32_t y0 = s.MapY(c.y);
        const std::uint32_t x1 = std::min(s.MapX(c.x + n), w);
        const std::uint32_t y1 = std::min(s.MapY(c.y + n), h);
        // Blocks drawn less than four samples wide or high are passed over. Written as an addition
        // because the coordinates are unsigned and a difference could wrap.
        if (x1 < x0 + 4 || y1 < y0 + 4) {
            continue;
        }
        // The filter reaches from x0 - 2 to x0 + 1, so both must lie inside the row. A block at
        // the left margin has x0 = 0 and skips the loop altogether.
        for (std::uint32_t y = y0; x0 >= 2 && x0 + 1 < w && y < y1; ++y) {
            soften(&raster.pixels[std::size_t{y} * w + x0 - 2], 1);
        }
        // The top edge in the same way, with a step of one row. It comes after the left edge
        // because near the corner both change the same samples, and the other order would give
        // other bits.
        for (std::uint32_t x = x0; y0 >= 2 && y0 + 1 < h && x < x1; ++x) {
            soften(&raster.pixels[std::size_t{y0 - 2} * w + x], w);
        }
    }
}

// Blocks of 4 to 12 samples a side, so that the edges' samples come in
// whole groups and in groups left over, and steps on both sides of the
// limit.
TEST(Render, DeblockSoftensEveryStepAsThePlainFilterDoes) {
    std::vector<fif::RangeCode> codes;
    for (std::uint32_t y = 0; y < 96; y += 16) {
        for (std::uint32_t x = 0; x < 128; x += 16) {
            // Whole 16-sample blocks stand on every third diagonal and the rest are split into
            // four of 8, so edges between equal and unequal blocks both occur.
            const bool split = (x / 16 + y / 16) % 3 != 0;
            for (std::uint32_t k = 0; k < (split ? 4u : 1u); ++k) {
                fif::RangeCode c;
                c.log = split ? 3 : 4;
                // The low bit of k picks the column and the next bit the row: k = 2 is the lower
                // left quarter.
                c.x = x + (split ? 8 * (k & 1) : 0);
                c.y = y + (split ? 8 * (k >> 1) : 0);
                codes.push_back(c);
            }
        }
    }
    for (const fif::Scale scale : {fif::Scale{}, fif::Scale{3, 4, 3, 4}, fif::Scale{5, 8, 7, 8}}) {
        fif::Raster raster;
        raster.width = scale.MapX(128);
        raster.height = scale.MapY(96);
        raster.pixels.resize(std::size_t{raster.width} * raster.height);
        // The same start for each scale, so a failure repeats. The top byte is used because the
        // low bits of such a generator repeat quickly.
        std::uint32_t seed = 12345;
        for (float& v : raster.pixels) {
            seed = seed * 1664525u + 1013904223u;
            v = static_cast<float>(seed >> 24);
        }
        // Copied before the call, since DeblockPlane changes its raster in place and both filters
        // need the same start.
        fif::Raster plain = raster;
        fif::DeblockPlane(raster, codes, scale, 6);
        SoftenPlainly(plain, codes, scale, 6);
        EXPECT_EQ(std::memcmp(raster.pixels.data(), plain.pixels.data(),
                              raster.pixels.size() * sizeof(float)),
                  0)
            << scale.num_x << "/" << scale.den_x << " x " << scale.num_y << "/" << scale.den_y;
    }
}

}  // namespace
