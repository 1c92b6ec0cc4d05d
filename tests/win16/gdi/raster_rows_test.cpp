/*
 * Checks the row routines of win16::gdi against a slow model that works one pixel at a time. The
 * monochrome tests build the wanted row with Bit, SetBit and Model, run the routine on the real
 * row and compare the two buffers whole, so stray writes count as failures too. The copy and fill
 * tests for colour rows put guard pixels beside the range instead. Random rows come from
 * generators with fixed seeds, so a failing case comes back on the next run.
 */
#include "win16/gdi/raster_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using win16::gdi::RowOp;

constexpr RowOp kOps[] = {RowOp::Copy, RowOp::And, RowOp::Or, RowOp::Xor, RowOp::NotCopy};

// Works on whole words, so one function serves single bits and 24-bit colours, and the caller must
// cut the result to size. NotCopy of 0x102030 gives 0xFFEFDFCF, which the colour test masks to
// 0xEFDFCF, while SetBit looks at the lowest bit alone.
unsigned Model(RowOp op, unsigned s, unsigned d) {
    switch (op) {
        case RowOp::Copy:
            return s;
        case RowOp::And:
            return s & d;
        case RowOp::Or:
            return s | d;
        case RowOp::Xor:
            return s ^ d;
        case RowOp::NotCopy:
            return ~s;
    }
    return 0;
}

// Pixel 0 is the highest bit of byte 0. Pixel 10 lies in byte 1 and is shifted down by 7 - 2 = 5,
// the bit that SetBit reaches with mask 0x20.
unsigned Bit(const std::vector<std::uint8_t>& row, long long at) {
    return (row[std::size_t(at / 8)] >> (7 - at % 8)) & 1u;
}

void SetBit(std::vector<std::uint8_t>& row, long long at, unsigned value) {
    const auto mask = std::uint8_t(0x80u >> (at % 8));
    row[std::size_t(at / 8)] = std::uint8_t(value & 1u ? row[std::size_t(at / 8)] | mask
                                                       : row[std::size_t(at / 8)] & ~mask);
}

// Rows as a surface holds them, padded to 16 bits and no further, so a read
// or write past the end shows under the address sanitizer.
std::vector<std::uint8_t> RandomRow(std::mt19937& random, long long bits) {
    // Rounds up to whole 16-bit words: 16 bits take 2 bytes, 17 take 4.
    std::vector<std::uint8_t> row(std::size_t((bits + 15) / 16 * 2));
    for (std::uint8_t& byte : row)
        byte = std::uint8_t(random());
    return row;
}

TEST(RasterRows, MonoRowsCombineAtEveryBitOffset) {
    std::mt19937 random(7);
    const long long lengths[] = {1, 2, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 129};
    for (RowOp op : kOps) {
        for (long long dx = 0; dx < 17; ++dx) {
            for (long long sx = 0; sx < 17; ++sx) {
                for (long long n : lengths) {
                    const auto src = RandomRow(random, sx + n);
                    auto dst = RandomRow(random, dx + n);
                    // Starting from a copy of dst makes the comparison cover the bits before dx,
                    // those from dx + n on and the padding, which must keep their old values.
                    auto expected = dst;
                    for (long long i = 0; i < n; ++i)
                        SetBit(expected, dx + i, Model(op, Bit(src, sx + i), Bit(dst, dx + i)));
                    win16::gdi::CombineMonoRow(op, dst.data(), (long long)dst.size(), dx,
                                               src.data(), (long long)src.size(), sx, n, false);
                    ASSERT_EQ(dst, expected)
                        << "op " << int(op) << " dx " << dx << " sx " << sx << " n " << n;
                }
            }
        }
    }
}

TEST(RasterRows, MonoRowCopiesWithinItselfInEitherDirection) {
    std::mt19937 random(11);
    for (long long dx = 0; dx < 20; ++dx) {
        for (long long sx = 0; sx < 20; ++sx) {
            for (long long n : {1LL, 9LL, 64LL, 70LL, 150LL}) {
                auto row = RandomRow(random, std::max(dx, sx) + n);
                auto expected = row;
                for (long long i = 0; i < n; ++i)
                    SetBit(expected, dx + i, Bit(row, sx + i));
                // With dx > sx a copy from the left would overwrite source bits before reading
                // them: at sx 0 and dx 1 the first bit would spread along the row. The last
                // argument tells the routine which case it has.
                win16::gdi::CombineMonoRow(RowOp::Copy, row.data(), (long long)row.size(), dx,
                                           row.data(), (long long)row.size(), sx, n, dx > sx);
                ASSERT_EQ(row, expected) << "dx " << dx << " sx " << sx << " n " << n;
            }
        }
    }
}

TEST(RasterRows, MonoBitsExpandToTheTwoColours) {
    std::mt19937 random(13);
    constexpr std::uint32_t kZero = 0x102030;
    constexpr std::uint32_t kOne = 0xC0B0A0;
    for (RowOp op : kOps) {
        for (long long first = 0; first < 16; ++first) {
            for (std::size_t n = 1; n < 41; ++n) {
                const auto bits = RandomRow(random, first + (long long)n);
                std::vector<std::uint32_t> dst(n);
                for (std::uint32_t& pixel : dst)
                    pixel = random() & 0xFFFFFF;
                std::vector<std::uint32_t> expected(n);
                // The mask here and the exact comparison below require the routine to leave the
                // top byte zero, NotCopy included: ~0xC0B0A0 has to arrive as 0x3F4F5F.
                for (std::size_t i = 0; i < n; ++i)
                    expected[i] =
                        Model(op, Bit(bits, first + (long long)i) ? kOne : kZero, dst[i]) &
                        0xFFFFFF;
                win16::gdi::ExpandMonoRow(op, dst.data(), bits.data(), first, n, kZero, kOne);
                ASSERT_EQ(dst, expected) << "op " << int(op) << " first " << first << " n " << n;
            }
        }
    }
}

TEST(RasterRows, ColourRowsReduceToBitsOfTheBackground) {
    constexpr std::uint32_t kBackground = 0x336699;
    for (std::size_t n = 1; n < 26; ++n) {
        std::vector<std::uint32_t> pixels(n);
        // Pixels off the background differ from it in one bit, and that bit moves with i, so a
        // comparison that ignored one of these bits would report a false match. Pixel 1, for
        // example, is 0x33669B.
        for (std::size_t i = 0; i < n; ++i)
            pixels[i] = i % 3 == 0 ? kBackground : kBackground ^ (1u << (i % 24));
        std::vector<std::uint8_t> bits((n + 7) / 8, 0xAA);
        win16::gdi::ReduceColourRow(bits.data(), pixels.data(), n, kBackground);
        // Runs over whole bytes, past n, since the spare bits of the last byte must come out zero
        // although they started from 0xAA. For n = 9 the bytes are 0x92 and 0x00.
        for (std::size_t i = 0; i < bits.size() * 8; ++i)
            ASSERT_EQ(Bit(bits, (long long)i), i < n && i % 3 == 0 ? 1u : 0u)
                << "n " << n << " bit " << i;
    }
}

TEST(RasterRows, LargeColourCopiesKeepEveryPixelApartOrOverlapping) {
    // Past a few megabytes copies take another road; start off the 16-byte
    // grid and end off it.
    constexpr std::size_t kPixels = (std::size_t{4} << 20) / 4 + 5;
    std::vector<std::uint32_t> from(kPixels);
    // The multiplier is odd, so the low 24 bits repeat only after 2^24 pixels. The values here are
    // therefore distinct, and a pixel in the wrong place shows.
    for (std::size_t i = 0; i < kPixels; ++i)
        from[i] = std::uint32_t(i * 2654435761u) & 0xFFFFFF;
    std::vector<std::uint32_t> to(kPixels + 2, 0);
    win16::gdi::CombineColourRow(RowOp::Copy, to.data() + 1, from.data(), kPixels);
    EXPECT_TRUE(std::equal(from.begin(), from.end(), to.begin() + 1));
    EXPECT_EQ(to.front(), 0u);
    EXPECT_EQ(to.back(), 0u);
    // Within one buffer, shifted by three pixels.
    std::vector<std::uint32_t> shifted(to.begin() + 1, to.end() - 1);
    shifted.resize(kPixels + 3);
    // Source and destination overlap and no direction is passed, so CombineColourRow has to sort
    // that out itself. Copying single pixels from the left would overwrite pixel 3 before it is
    // read.
    win16::gdi::CombineColourRow(RowOp::Copy, shifted.data() + 3, shifted.data(), kPixels);
    EXPECT_TRUE(std::equal(from.begin(), from.end(), shifted.begin() + 3));
}

TEST(RasterRows, FillsTouchOnlyTheirRange) {
    // Monochrome: every range in a 48-bit row, with the pattern in place.
    for (long long x0 = 0; x0 <= 48; ++x0) {
        for (long long x1 = x0; x1 <= 48; ++x1) {
            std::vector<std::uint8_t> row(6, 0x0F);
            auto expected = row;
            // The pattern bit follows the column, not the distance from x0: a fill from column 3
            // starts with bit 3 of 0xB4 counted from the left, a 1.
            for (long long i = x0; i < x1; ++i)
                SetBit(expected, i, (0xB4u >> (7 - i % 8)) & 1u);
            win16::gdi::FillMonoRow(row.data(), x0, x1, 0xB4);
            ASSERT_EQ(row, expected) << x0 << ".." << x1;
        }
    }
    // Colour: the pattern starts at the given phase.
    const std::uint32_t pattern[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (unsigned phase = 0; phase < 8; ++phase) {
        for (std::size_t n = 0; n < 21; ++n) {
            // The extra pixel holds 99, a value the pattern lacks, and must survive even when n is
            // 0. With phase 6 a row begins 7, 8, 1, 2.
            std::vector<std::uint32_t> row(n + 1, 99);
            win16::gdi::FillColourPatternRow(row.data(), n, pattern, phase);
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_EQ(row[i], pattern[(phase + i) % 8]) << phase << " " << n << " " << i;
            EXPECT_EQ(row[n], 99u);
        }
    }
}

// Rows of a transfer too large for the cache, and long solid runs, take
// other roads: each must still write exactly its own pixels, from any start.
TEST(RasterRows, RowsOfLargeTransfersAndLongFillsTouchOnlyTheirRange) {
    constexpr std::size_t kLarge = std::size_t{64} << 20;
    struct Case {
        std::size_t offset;
        std::size_t n;
        std::size_t whole_bytes;
    };
    // Rows from 128 pixels of a large transfer stream, starting and ending
    // off the 64-byte lines.
    const Case cases[] = {{0, 1200, 0},     {1, 1201, 0},      {3, 2047, kLarge},
                          {2, 513, 0},      {1, 1025, kLarge}, {0, 4096, kLarge},
                          {1, 600, kLarge}, {0, 511, 0},       {0, 128, kLarge},
                          {5, 127, kLarge}, {15, 130, kLarge}, {9, 270, kLarge}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " " + std::to_string(c.n) + " " +
                     std::to_string(c.whole_bytes));
        std::vector<std::uint32_t> from(c.n);
        for (std::size_t i = 0; i < c.n; ++i)
            from[i] = std::uint32_t(i * 2654435761u) & 0xFFFFFF;
        std::vector<std::uint32_t> row(c.n + c.offset + 1, 77);
        win16::gdi::CombineColourRow(RowOp::Copy, row.data() + c.offset, from.data(), c.n,
                                     c.whole_bytes);
        EXPECT_TRUE(std::equal(from.begin(), from.end(), row.begin() + std::ptrdiff_t(c.offset)));
        // Zero is the one value of the three whose four bytes are equal, so a fill that repeated a
        // single byte would fail on the others.
        for (const std::uint32_t value : {0x00FFFFFFu, 0u, 0x00123456u}) {
            std::fill(row.begin(), row.end(), 77);
            win16::gdi::FillColourRow(row.data() + c.offset, c.n, value, c.whole_bytes);
            for (std::size_t i = 0; i < row.size(); ++i) {
                const bool inside = i >= c.offset && i < c.offset + c.n;
                ASSERT_EQ(row[i], inside ? value : 77u) << "pixel " << i;
            }
        }
    }
}

// Stores past the cache at every alignment, partial lines included, write
// exactly their range.
TEST(RasterRows, StreamedRowsTouchOnlyTheirRange) {
    const std::size_t lengths[] = {0, 1, 3, 4, 5, 15, 16, 17, 19, 20, 33, 64, 270, 1025};
    for (std::size_t offset = 0; offset < 8; ++offset) {
        for (const std::size_t n : lengths) {
            SCOPED_TRACE(std::to_string(offset) + " " + std::to_string(n));
            std::vector<std::uint32_t> from(n);
            for (std::size_t i = 0; i < n; ++i)
                from[i] = std::uint32_t(i * 2654435761u) & 0xFFFFFF;
            std::vector<std::uint32_t> row(n + offset + 1, 77);
            // FinishRows comes after the streamed row and before anything reads it back; the fill
            // below keeps the same order.
            win16::gdi::StreamColourRow(row.data() + offset, from.data(), n);
            win16::gdi::FinishRows();
            EXPECT_TRUE(std::equal(from.begin(), from.end(), row.begin() + std::ptrdiff_t(offset)));
            std::vector<std::uint32_t> filled(n + offset + 1, 77);
            win16::gdi::StreamFillRow(filled.data() + offset, n, 0x00ABCDEF);
            win16::gdi::FinishRows();
            for (std::size_t i = 0; i < row.size(); ++i) {
                const bool inside = i >= offset && i < offset + n;
                ASSERT_EQ(row[i], inside ? from[i - offset] : 77u) << "pixel " << i;
                ASSERT_EQ(filled[i], inside ? 0x00ABCDEFu : 77u) << "pixel " << i;
            }
        }
    }
}

}  // namespace
