/*
 * Codes synthetic gradients with the fif library, writes them to a scratch directory and reads
 * them back through test::DecodeBoth. The result is held against the source gradient, against
 * fif::Decode called directly, or, for damaged bytes, against no picture at all. The size that
 * comes back depends on the screen size, which is state shared by the whole process, so a test
 * that needs another screen sets it before it decodes.
 */
#include "platform/picture_fif.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "fif/fif.h"
#include "tests/platform/picture_decode_fixture.h"
#include "win16/user/system_metrics.h"

namespace {

// A smooth colour picture, as fractal coding likes them.
std::vector<std::uint8_t> Gradient(int width, int height) {
    // Three bytes a pixel and no padding between rows; the index arithmetic in the tests below
    // relies on this layout.
    std::vector<std::uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
            p[0] = std::uint8_t(255 * x / width);
            p[1] = std::uint8_t(255 * y / height);
            // The sine keeps blue between 28 and 228, so the cast to a byte never wraps.
            p[2] = std::uint8_t(128 + 100 * std::sin(x * 0.05 + y * 0.03));
        }
    return rgb;
}

test::Bytes FractalFile(int width, int height) {
    const std::vector<std::uint8_t> rgb = Gradient(width, height);
    fif::EncodeOptions options;
    options.quality = 80;
    const fif::EncodeResult encoded =
        fif::Encode(rgb, std::uint32_t(width), std::uint32_t(height), 3, options);
    // EXPECT, since ASSERT needs a function that returns void; after a failed encode the caller
    // still gets whatever bytes there are.
    EXPECT_EQ(encoded.error, fif::Error::kNone);
    return test::Bytes(encoded.bytes.begin(), encoded.bytes.end());
}

class FractalPictureTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so a small screen set by one test can't shrink the pictures
    // of the next.
    ~FractalPictureTest() override { win16::SetScreenSize(640, 480); }
    test::ScratchDir scratch_;
};

TEST_F(FractalPictureTest, BothDecodersReadFractalContentUnderAnyName) {
    const test::Bytes file = FractalFile(96, 64);
    const std::vector<std::uint8_t> original = Gradient(96, 64);
    for (const char* name : {"sea.fif", "sea.bmp", "sea"}) {
        SCOPED_TRACE(name);
        test::WriteBytes(scratch_.Path(name), file);
        const test::Decoded decoded = test::DecodeBoth(scratch_.Path(name));
        ASSERT_TRUE(decoded.picture);
        EXPECT_EQ(decoded.width, 96);
        EXPECT_EQ(decoded.height, 64);
        // Close to the picture that was coded: a mean error of a few levels.
        double error = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x) {
                const std::uint8_t* p = &original[(std::size_t(y) * 96 + std::size_t(x)) * 3];
                error += std::abs(int((decoded.At(x, y) >> 16) & 0xFF) - p[0]) +
                         std::abs(int((decoded.At(x, y) >> 8) & 0xFF) - p[1]) +
                         std::abs(int(decoded.At(x, y) & 0xFF) - p[2]);
            }
        // The sum runs over 96 * 64 * 3 = 18432 channel values, so it must stay below 110592.
        EXPECT_LT(error / (96 * 64 * 3), 6.0);
    }
}

TEST_F(FractalPictureTest, IsDrawnAtTheSizeItIsFittedTo) {
    test::WriteBytes(scratch_.Path("wide.fif"), FractalFile(200, 100));
    win16::SetScreenSize(80, 60);
    const test::Decoded decoded = test::DecodeBoth(scratch_.Path("wide.fif"));
    ASSERT_TRUE(decoded.picture);
    // The width is the tighter side: 80 / 200 = 0.4 against 60 / 100 = 0.6, and 0.4 of 200 x 100
    // is 80 x 40.
    EXPECT_EQ(decoded.width, 80);
    EXPECT_EQ(decoded.height, 40);
}

// The show must get the decoder's own channels, in their places, at odd
// sizes and when drawn down to fit.
TEST_F(FractalPictureTest, ShowsExactlyTheDecodersPixels) {
    struct Case {
        int width, height, screen_width, screen_height;
    };
    // A 97 pixel row is 291 bytes, no multiple of four, so a mistaken row stride would show; 200 x
    // 100 on a screen 81 wide is reduced to an odd width.
    for (const Case c : {Case{97, 61, 640, 480}, Case{200, 100, 81, 60}, Case{1, 1, 640, 480}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " on " << c.screen_width
                                        << "x" << c.screen_height);
        const test::Bytes file = FractalFile(c.width, c.height);
        test::WriteBytes(scratch_.Path("exact.fif"), file);
        win16::SetScreenSize(c.screen_width, c.screen_height);
        const test::Decoded decoded = test::DecodeBoth(scratch_.Path("exact.fif"));
        ASSERT_TRUE(decoded.picture);
        // Drawn at the size DecodeBoth returned, not the coded one, so pixels compare one to one
        // without resampling.
        const fif::DecodeResult expected =
            fif::Decode(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()),
                        std::uint32_t(decoded.width), std::uint32_t(decoded.height));
        ASSERT_EQ(expected.error, fif::Error::kNone);
        std::size_t differ = 0;
        for (int y = 0; y < decoded.height; ++y)
            for (int x = 0; x < decoded.width; ++x) {
                const std::uint8_t* p =
                    &expected
                         .rgb[(std::size_t(y) * std::size_t(decoded.width) + std::size_t(x)) * 3];
                // Adds 1 for each differing pixel, so a failure reports one count instead of a
                // line per pixel. The whole 32-bit value is compared: the top byte must be zero.
                differ += decoded.At(x, y) !=
                          (std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
            }
        EXPECT_EQ(differ, 0u);
    }
}

TEST_F(FractalPictureTest, DamagedFilesGiveNoPicture) {
    const test::Bytes file = FractalFile(64, 48);
    struct Damage {
        const char* what;
        test::Bytes bytes;
    };
    test::Bytes flipped = file;
    // XOR with 0x40 turns over one bit, so the byte differs whatever it held.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x40);
    const Damage cases[] = {
        {"cut in the header", file.substr(0, 12)},
        {"cut in the maps", file.substr(0, file.size() / 2)},
        {"a flipped byte", flipped},
        {"the magic alone", file.substr(0, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::WriteBytes(scratch_.Path("bad.fif"), c.bytes);
        EXPECT_FALSE(test::DecodeBoth(scratch_.Path("bad.fif")).picture);
    }
}

}  // namespace
