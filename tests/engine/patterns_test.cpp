/*
 * Pins down the dither patterns, the mosaic visiting order and the level tables by comparing them
 * with literal copies, then tests the functions that make and use monochrome masks. In the mask
 * tests a bitmap comes from MakePatternMask or CreateBitmap, and MaskBits unpacks it to one int
 * per pixel. Those bits are compared with PatternBit, or they decide which of picture, background
 * and earlier WorkSurface content each pixel should show after MaskedCopy. Both mask tests call
 * SetUpScreen first and delete the masks they made.
 */
#include "engine/patterns.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/engine_fixture.h"
#include "win16/gdi/gdi.h"

namespace {

// Bit (x, y) of a dither pattern, x and y within 0..7.
int PatternBit(int pattern, int x, int y) {
    // A row takes two bytes, the second being padding, hence 2 * y; the leftmost pixel is the
    // highest bit. PatternBit(1, 1, 1) reads byte 2, which is 0xBB, shifts it right by 6 to get 2,
    // and returns 0.
    return (DitherPatterns[std::size_t(pattern)][std::size_t(2 * y)] >> (7 - x)) & 1;
}

// The bits of a monochrome bitmap, one int per pixel, row by row.
std::vector<int> MaskBits(HBITMAP mask) {
    BITMAP info{};
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void.
    EXPECT_EQ(GetObject(mask, sizeof info, &info), int(sizeof info));
    std::vector<BYTE> rows(std::size_t(info.bmWidthBytes) * std::size_t(info.bmHeight));
    EXPECT_EQ(GetBitmapBits(mask, LONG(rows.size()), rows.data()), LONG(rows.size()));
    // bmWidthBytes includes the row padding but the result does not, so callers index it with y *
    // width + x. In a mask 13 wide, pixel 12 is bit 3 of its row's second byte.
    std::vector<int> bits;
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x)
            bits.push_back((rows[std::size_t(y * info.bmWidthBytes + x / 8)] >> (7 - x % 8)) & 1);
    return bits;
}

TEST(DitherPatternsTest, DensitiesFallAndEachPatternLiesWithinTheOneBefore) {
    // Only the eight meaningful bytes of each pattern stand here; the padding bytes between them
    // are checked for zero separately.
    const BYTE rows[DitherPatternCount][8] = {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                                              {0xFF, 0xBB, 0xFF, 0xEE, 0xFF, 0xBB, 0xFF, 0xEE},
                                              {0xFF, 0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF, 0xAA},
                                              {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},
                                              {0x55, 0x88, 0x55, 0x22, 0x55, 0x88, 0x55, 0x22},
                                              {0x55, 0x00, 0x55, 0x00, 0x55, 0x00, 0x55, 0x00},
                                              {0x44, 0x00, 0x11, 0x00, 0x44, 0x00, 0x11, 0x00},
                                              {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
    // Pattern 1 has rows of 8, 6, 8 and 6 ones, 28 in all, and repeats them once, which gives 56.
    // The steps are not even: 48 falls straight to 32.
    const int expected_ones[DitherPatternCount] = {64, 56, 48, 32, 24, 16, 8, 0};
    for (int k = 0; k < DitherPatternCount; ++k) {
        int ones = 0;
        for (int row = 0; row < 8; ++row) {
            const BYTE bits = DitherPatterns[std::size_t(k)][std::size_t(2 * row)];
            EXPECT_EQ(bits, rows[k][row]) << "pattern " << k << " row " << row;
            ones += std::popcount(unsigned(bits));
            EXPECT_EQ(DitherPatterns[std::size_t(k)][std::size_t(2 * row + 1)], 0)
                << "padding of pattern " << k << " row " << row;
            // A bit set here but clear in the pattern before would survive the AND. For row 1 of
            // pattern 2, 0xAA & ~0xBB is 0. So a pixel that has gone to 0 stays 0 in all later
            // patterns. Pattern 0 has nothing before it to compare with.
            if (k > 0) {
                const BYTE before = DitherPatterns[std::size_t(k - 1)][std::size_t(2 * row)];
                EXPECT_EQ(bits & ~before, 0) << "pattern " << k << " row " << row;
            }
        }
        EXPECT_EQ(ones, expected_ones[k]) << "pattern " << k;
    }
}

TEST(MosaicOrderTest, VisitsEveryCellOfTheBlockOnceInItsOrder) {
    // Each pair is column first, then row, starting from the middle cell of a 5 by 5 block.
    const std::pair<int, int> expected[25] = {
        {2, 2}, {3, 3}, {1, 3}, {1, 1}, {3, 1}, {4, 2}, {4, 4}, {2, 4}, {0, 4},
        {0, 2}, {0, 0}, {2, 0}, {4, 0}, {3, 2}, {2, 3}, {1, 2}, {2, 1}, {4, 1},
        {4, 3}, {3, 4}, {1, 4}, {0, 3}, {0, 1}, {1, 0}, {3, 0}};
    // The set drops repeats, so 25 members prove that no cell comes twice. The comparison by step
    // could not show this if the expected list itself held a repeat.
    std::set<std::pair<int, int>> cells;
    for (std::size_t i = 0; i < MosaicOrder.size(); ++i) {
        const std::pair<int, int> cell{MosaicOrder[i].column, MosaicOrder[i].row};
        EXPECT_EQ(cell, expected[i]) << "step " << i;
        cells.insert(cell);
    }
    EXPECT_EQ(cells.size(), 25u);
}

TEST(PatternLevelsTest, CheckerAndCrossFadeLevels) {
    // Arrays are compared whole, so a change of length or element type in either table stops the
    // build instead of failing the test.
    EXPECT_EQ(CheckerLevels, (std::array<std::int16_t, 3>{0, 3, 7}));
    EXPECT_EQ(CrossFadeLevels, (std::array<std::int16_t, 5>{0, 2, 4, 6, 7}));
}

class PatternMaskTest : public test::EngineTest {};

TEST_F(PatternMaskTest, TilesThePatternFromTheMasksCorner) {
    SetUpScreen(64, 48);
    // Sizes that end inside a tile, and one smaller than a tile.
    const std::pair<int, int> sizes[] = {{13, 11}, {8, 8}, {3, 5}, {60, 17}};
    for (int k = 0; k < DitherPatternCount; ++k)
        for (const auto& [width, height] : sizes) {
            // The mask belongs to the caller, so each round deletes its own at the end.
            const HBITMAP mask = MakePatternMask(width, height, k);
            ASSERT_NE(mask, 0);
            BITMAP info{};
            GetObject(mask, sizeof info, &info);
            EXPECT_EQ(info.bmWidth, width);
            EXPECT_EQ(info.bmHeight, height);
            EXPECT_EQ(info.bmBitsPixel, 1);
            // The modulo in the comparison below restarts the pattern at every eighth pixel from
            // the mask's own corner: in the 13 by 11 mask, column 8 must equal pattern column 0,
            // and column 12 is the last one, in mid-tile.
            const std::vector<int> bits = MaskBits(mask);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(bits[std::size_t(y * width + x)], PatternBit(k, x % 8, y % 8))
                        << "pattern " << k << " size " << width << "x" << height << " at " << x
                        << "," << y;
            EXPECT_TRUE(DeleteObject(mask));
        }
}

// MaskedCopy against its meaning, pixel by pixel: a mask of no regular
// pattern, rectangles of odd sizes that reach over an edge of the screen,
// and a WorkSurface that differs from both picture and background so that
// "kept" can be told apart.
struct MaskedCopyCase {
    // The corner may be negative or the far edge beyond the screen; the copy must then be clipped.
    int x, y, w, h;
    // Decides what a mask bit of 1 does: nonzero leaves the WorkSurface pixel alone, 0 puts the
    // background colour there.
    int keep;
    // Passed to SetUpScreen to choose the background colour, which shows only in cases with keep
    // 0.
    bool black;
};

class MaskedCopyTest : public test::EngineTest,
                       public ::testing::WithParamInterface<MaskedCopyCase> {
protected:
    // The same generator as the picture, read 100 columns and 50 rows further on, so that what lay
    // in the WorkSurface before the copy can be recomputed at any pixel.
    static std::uint32_t EarlierPixel(int x, int y) { return PicturePixel(x + 100, y + 50); }
};

TEST_P(MaskedCopyTest, MaskZeroTakesThePictureAndOneKeepsOrClears) {
    const MaskedCopyCase c = GetParam();
    const int width = 37;
    const int height = 23;
    SetUpScreen(width, height, c.black);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = EarlierPixel(x, y);
            // The pixel value has red in bits 16 to 23, while a COLORREF has it in the lowest
            // byte, so the channels are taken apart and put together again.
            SetPixel(Engine.WorkSurface.dc, x, y, RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p)));
        }

    // Rows padded to 16 bits, as CreateBitmap takes them.
    const int row_bytes = (c.w + 15) / 16 * 2;
    // A width of 11 gives 26 / 16 * 2 = 2 bytes a row, and a width of 37 gives 52 / 16 * 2 = 6.
    std::vector<BYTE> rows(std::size_t(row_bytes * c.h));
    // The fixed seed makes every run use the same mask, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition, and the byte is taken from bit 16 up because the low bits of
    // such a generator repeat after short periods.
    std::uint32_t seed = 12345;
    for (BYTE& byte : rows) {
        seed = seed * 1103515245u + 12345u;
        byte = BYTE(seed >> 16);
    }
    const HBITMAP mask = CreateBitmap(c.w, c.h, 1, 1, rows.data());
    ASSERT_NE(mask, 0);
    // Read before the copy, so the expectation rests on the mask as it was handed over.
    const std::vector<int> bits = MaskBits(mask);

    MaskedCopy(c.x, c.y, c.w, c.h, mask, c.keep);

    const test::Frame work = FrameOf(Engine.WorkSurface);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Position inside the mask. With c.x at -4, screen column 0 meets mask column 4, so a
            // copy that clipped without moving its start in the mask would fail here.
            const int i = x - c.x;
            const int j = y - c.y;
            std::uint32_t expected = EarlierPixel(x, y);
            if (i >= 0 && i < c.w && j >= 0 && j < c.h) {
                if (bits[std::size_t(j * c.w + i)] == 0)
                    expected = PicturePixel(x, y);
                else if (c.keep == 0)
                    expected = BackgroundPixel();
            }
            ASSERT_EQ(work[std::size_t(y * width + x)], expected) << "at " << x << "," << y;
        }
    // The mask is still the caller's to delete.
    EXPECT_TRUE(DeleteObject(mask));
}

INSTANTIATE_TEST_SUITE_P(OddRectangles, MaskedCopyTest,
                         ::testing::Values(
                             // Over the bottom-right corner.
                             MaskedCopyCase{30, 18, 11, 9, 1, true},
                             MaskedCopyCase{30, 18, 11, 9, 0, true},
                             MaskedCopyCase{30, 18, 11, 9, 0, false},
                             // Over the top-left corner, from outside.
                             MaskedCopyCase{-4, -3, 13, 7, 1, false},
                             MaskedCopyCase{-4, -3, 13, 7, 0, false},
                             // Along the right edge, wholly inside otherwise.
                             MaskedCopyCase{33, 5, 4, 17, 0, true},
                             // The whole screen.
                             MaskedCopyCase{0, 0, 37, 23, 1, true}),
                         [](const ::testing::TestParamInfo<MaskedCopyCase>& info) {
                             const MaskedCopyCase& c = info.param;
                             // Test names cannot hold a minus sign, so -4 becomes m4, as in
                             // Atm4_m3_13x7_Clear_White. Names must also differ within the suite,
                             // which is why keep and colour are part of them.
                             const auto coordinate = [](int v) {
                                 return (v < 0 ? "m" : "") + std::to_string(v < 0 ? -v : v);
                             };
                             return "At" + coordinate(c.x) + "_" + coordinate(c.y) + "_" +
                                    std::to_string(c.w) + "x" + std::to_string(c.h) +
                                    (c.keep != 0 ? "_Keep" : "_Clear") +
                                    (c.black ? "_Black" : "_White");
                         });

}  // namespace
