// The encoder's bytes on fixed pictures, held to checksums taken from a known
// good build: a change to how the search is arranged must not change a single
// choice it makes. The decoded pixels are held too, so the pair is checked.
// The sums depend on the float results of this compiler and C library: a
// change of either, not of the encoder, is the other reason to record them.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>

#include "fif/fif.h"
#include "tests/fif/test_pictures.h"

namespace {

using fif_test::MakePicture;

std::uint64_t Fnv1a64(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const std::uint8_t b : bytes) {
        hash = (hash ^ b) * 0x100000001b3u;
    }
    return hash;
}

struct Fixed {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    int channels;
    int quality;
    double target_bpp;
    int threads;
    bool isometries;
    std::size_t size;
    std::uint64_t file_hash;
    std::uint64_t pixel_hash;
};

// Quality and aimed rates, one and four threads, grey, colour and a size that
// fits no block: every path through the search, the rate loop and deblocking.
constexpr Fixed kFixed[] = {
    {"colour_q40_1", 256, 192, 3, 40, 0, 1, false, 375, 0xdffffafb5914b053u, 0x062ebd11498088a5u},
    {"colour_q90_4", 160, 120, 3, 90, 0, 4, false, 3009, 0x8f3baac3a80ace78u, 0xf83384593d329158u},
    {"colour_iso_q75_4", 96, 80, 3, 75, 0, 4, true, 631, 0x95958f815a7401b0u, 0x16ece81a2b89863fu},
    {"grey_q75_1", 131, 77, 1, 75, 0, 1, false, 790, 0xffddd0d05bf7b176u, 0x4d5750b40248e426u},
    {"colour_bpp05_4", 160, 120, 3, 0, 0.5, 4, false, 1199, 0x56b984597b311bf8u,
     0xaeeb2945c8541d0au},
    {"colour_bpp15_1", 99, 61, 3, 0, 1.5, 1, false, 1131, 0x74e75adddf5182d8u, 0xb70b86fb8d2a554du},
};

TEST(EncodeBytes, MatchTheRecordedChecksums) {
    for (const Fixed& c : kFixed) {
        SCOPED_TRACE(c.name);
        const auto pixels = MakePicture(c.width, c.height, c.channels);
        fif::EncodeOptions options;
        options.quality = c.quality;
        options.target_bpp = c.target_bpp;
        options.threads = c.threads;
        options.isometries = c.isometries;
        const fif::EncodeResult encoded =
            fif::Encode(pixels, c.width, c.height, c.channels, options);
        ASSERT_EQ(encoded.error, fif::Error::kNone);
        const fif::DecodeResult decoded = fif::Decode(encoded.bytes);
        ASSERT_EQ(decoded.error, fif::Error::kNone);
        EXPECT_EQ(encoded.bytes.size(), c.size);
        EXPECT_EQ(Fnv1a64(encoded.bytes), c.file_hash);
        EXPECT_EQ(Fnv1a64(decoded.rgb), c.pixel_hash);
    }
}

}  // namespace
