// Round trips through the encoder and the decoder: quality, the rate aimed
// at, grey and colour, and sizes that fit no block.

#include <gtest/gtest.h>

#include "fif/fif.h"
#include "tests/fif/test_pictures.h"

namespace {

using fif_test::LumaPsnr;
using fif_test::MakePicture;

// Encodes generated pictures, decodes them and judges the result by size in bytes and luma PSNR.
// Each RoundTrip row is one run of the parameterised test, which also holds the header's facts to
// the input. The remaining tests compare encodes with each other: rising quality, an aimed rate,
// one thread against four. The last two cover the progress calls and the input that must be
// refused.
struct RoundTrip {
    std::uint32_t width;
    std::uint32_t height;
    int channels;
    int quality;
    // A floor in decibels that the result must exceed. It is set per row because size and quality
    // both move what can be reached.
    double min_psnr;
};

// Adds no state; it only gives the parameterised test and its list of rows a common name.
class EncodeRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(EncodeRoundTrip, DecodesAboveTheQualityFloor) {
    const RoundTrip& c = GetParam();
    const auto pixels = MakePicture(c.width, c.height, c.channels);
    fif::EncodeOptions options;
    options.quality = c.quality;
    const fif::EncodeResult encoded = fif::Encode(pixels, c.width, c.height, c.channels, options);
    ASSERT_EQ(encoded.error, fif::Error::kNone);

    fif::Info info;
    ASSERT_EQ(fif::ReadInfo(encoded.bytes, info), fif::Error::kNone);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    // The file remembers one channel or three, while the decoded picture below has three bytes a
    // pixel in either case.
    EXPECT_EQ(info.channels, c.channels);
    EXPECT_EQ(info.file_bytes, encoded.bytes.size());

    const fif::DecodeResult decoded = fif::Decode(encoded.bytes);
    ASSERT_EQ(decoded.error, fif::Error::kNone);
    ASSERT_EQ(decoded.width, c.width);
    ASSERT_EQ(decoded.height, c.height);
    ASSERT_EQ(decoded.rgb.size(), std::size_t{c.width} * c.height * 3);
    EXPECT_GT(LumaPsnr(pixels, c.channels, decoded.rgb), c.min_psnr);
}

INSTANTIATE_TEST_SUITE_P(Sizes, EncodeRoundTrip,
                         ::testing::Values(RoundTrip{256, 192, 3, 75, 31},
                                           RoundTrip{256, 192, 1, 75, 31},
                                           RoundTrip{256, 192, 3, 95, 35},
                                           RoundTrip{1, 1, 1, 75, 40}, RoundTrip{1, 1, 3, 75, 35},
                                           // Too small to hold a domain bigger than
                                           // its blocks: little but means to code.
                                           RoundTrip{3, 5, 3, 95, 18}, RoundTrip{67, 33, 3, 75, 28},
                                           RoundTrip{130, 1, 1, 75, 30}));

// The qualities must stay in rising order, since each round is held to the one before it. The
// first has only zero to beat.
TEST(Encode, HigherQualityCostsMoreAndLooksBetter) {
    const auto pixels = MakePicture(192, 128, 3);
    double last_psnr = 0;
    std::size_t last_size = 0;
    for (int quality : {20, 60, 95}) {
        fif::EncodeOptions options;
        options.quality = quality;
        const auto encoded = fif::Encode(pixels, 192, 128, 3, options);
        ASSERT_EQ(encoded.error, fif::Error::kNone);
        const auto decoded = fif::Decode(encoded.bytes);
        ASSERT_EQ(decoded.error, fif::Error::kNone);
        const double psnr = LumaPsnr(pixels, 3, decoded.rgb);
        EXPECT_GT(encoded.bytes.size(), last_size) << quality;
        EXPECT_GT(psnr, last_psnr) << quality;
        last_size = encoded.bytes.size();
        last_psnr = psnr;
    }
}

TEST(Encode, TargetRateIsMetFromBelow) {
    const auto pixels = MakePicture(256, 256, 3);
    for (double bpp : {0.3, 0.8}) {
        fif::EncodeOptions options;
        options.target_bpp = bpp;
        const auto encoded = fif::Encode(pixels, 256, 256, 3, options);
        ASSERT_EQ(encoded.error, fif::Error::kNone);
        // Counts the whole file, header included, over 65536 pixels. At 0.3 bits that allows 2457
        // bytes, and the lower bound of 0.24 asks for at least 1967, so a file far below the
        // target fails too.
        const double reached = encoded.bytes.size() * 8.0 / (256 * 256);
        EXPECT_LE(reached, bpp);
        EXPECT_GT(reached, 0.8 * bpp);
    }
}

TEST(Encode, ThreadsAndIsometriesKeepTheFileDecodable) {
    const auto pixels = MakePicture(160, 96, 3);
    fif::EncodeOptions one;
    one.threads = 1;
    fif::EncodeOptions many;
    many.threads = 4;
    const auto a = fif::Encode(pixels, 160, 96, 3, one);
    const auto b = fif::Encode(pixels, 160, 96, 3, many);
    // Checked before the comparison, because two failed encodes could also hold equal bytes.
    ASSERT_EQ(a.error, fif::Error::kNone);
    // The search splits its work, never its answers.
    EXPECT_EQ(a.bytes, b.bytes);

    fif::EncodeOptions rotated;
    rotated.isometries = true;
    rotated.quality = 90;
    const auto c = fif::Encode(pixels, 160, 96, 3, rotated);
    ASSERT_EQ(c.error, fif::Error::kNone);
    const auto decoded = fif::Decode(c.bytes);
    ASSERT_EQ(decoded.error, fif::Error::kNone);
    EXPECT_GT(LumaPsnr(pixels, 3, decoded.rgb), 33);
}

TEST(Encode, ReportsProgressUpToTheEnd) {
    const auto pixels = MakePicture(64, 64, 3);
    std::vector<double> seen;
    fif::EncodeOptions options;
    // The vector has no lock, so the test relies on the calls coming one at a time. Repeated
    // values are allowed, falling ones are not.
    options.progress = [&seen](double f) { seen.push_back(f); };
    ASSERT_EQ(fif::Encode(pixels, 64, 64, 3, options).error, fif::Error::kNone);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_DOUBLE_EQ(seen.back(), 1.0);
}

TEST(Encode, RefusesUnusableInput) {
    // 12288 bytes, exactly enough for 64 x 64 in three channels. One more row would need 12480.
    const std::vector<std::uint8_t> pixels(64 * 64 * 3, 100);
    EXPECT_EQ(fif::Encode(pixels, 0, 64, 3).error, fif::Error::kBadInput);
    EXPECT_EQ(fif::Encode(pixels, 64, 64, 2).error, fif::Error::kBadInput);
    EXPECT_EQ(fif::Encode(pixels, 64, 65, 3).error, fif::Error::kBadInput);  // Too few pixels.
    EXPECT_EQ(fif::Encode(pixels, 70000, 1, 1).error, fif::Error::kBadInput);
}

}  // namespace
