/*
 * Draws small pictures with StretchBlt between memory contexts and checks which source pixels
 * arrive where. Some tests compare with results worked out by hand, several of them keeping the
 * source column in the red channel so that a colour names its origin. Others carry out one random
 * transfer twice, once through BitBlt or the per-pixel reference, and compare the bitmaps byte for
 * byte. For that, both destinations must start equal and carry equal settings. A FastPaths object
 * picks the path for the scope it lives in.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/win16/gdi/gdi_fixture.h"
#include "win16/gdi/raster_paths.h"
#include "win16/gdi/stretch.h"

namespace {

using gdi_test::BytesOf;
using gdi_test::FastPaths;
using gdi_test::Kind;
using gdi_test::MemoryDc;
using gdi_test::RandomSide;

// The mask keeps the top byte of the COLORREF zero. One number is drawn per pixel, so changing a
// size or the order of calls changes what later draws give for the same seed.
void Fill(const MemoryDc& dc, int width, int height, std::mt19937& random) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(dc.Dc(), x, y, random() & 0xFFFFFF);
}

// Column x of a one-row colour destination as the source column it shows,
// source column c holding red c; -1 where nothing was written.
std::vector<int> ShownColumns(const MemoryDc& dc, int width) {
    std::vector<int> shown;
    for (int x = 0; x < width; ++x) {
        const COLORREF pixel = GetPixel(dc.Dc(), x, 0);
        // Source pixels have no blue, so pure blue marks a column left alone and cannot be
        // mistaken for source column 0, which is black.
        shown.push_back(pixel == RGB(0, 0, 255) ? -1 : int(GetRValue(pixel)));
    }
    return shown;
}

TEST(StretchBlt, ModeIsKeptPerContext) {
    MemoryDc dc(Kind::Colour, 1, 1);
    EXPECT_EQ(GetStretchBltMode(dc.Dc()), BLACKONWHITE);
    // A successful call returns the mode it replaces, and 0 reports a refusal. The values 0 and 5
    // are refused without touching the mode, so WHITEONBLACK is still found afterwards.
    EXPECT_EQ(SetStretchBltMode(dc.Dc(), COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(SetStretchBltMode(dc.Dc(), WHITEONBLACK), COLORONCOLOR);
    EXPECT_EQ(SetStretchBltMode(dc.Dc(), 0), 0);
    EXPECT_EQ(SetStretchBltMode(dc.Dc(), 5), 0);
    EXPECT_EQ(GetStretchBltMode(dc.Dc()), WHITEONBLACK);
    EXPECT_EQ(SetStretchBltMode(0, COLORONCOLOR), 0);
    EXPECT_EQ(GetStretchBltMode(0), 0);
}

// Along one axis, destination pixel k of w takes source pixel floor((2k + 1) * sw / (2w)), counted
// from the start of the rectangle. With sw 4 and w 6, k = 1 gives 12 / 12 = 1 and k = 2 gives 20 /
// 12, again 1.
TEST(StretchBlt, EachDestinationPixelShowsTheSourcePixelUnderItsCentre) {
    struct Case {
        int x, w, sx, sw;
        std::vector<int> shown;  // for destination columns 0..5
    };
    // A negative size runs back from the start: x 6 with w -4 covers columns 5 down to 2, and sx 5
    // with sw -3 reads columns 4, 3 and 2. Clipping leaves the scale alone: in the case that
    // starts at x -2, column 0 is k = 2 and shows floor(5 * 3 / 12) = 1.
    const Case cases[] = {
        {0, 6, 0, 3, {0, 0, 1, 1, 2, 2}},      // doubled
        {0, 6, 0, 4, {0, 1, 1, 2, 3, 3}},      // 1.5 times
        {0, 2, 0, 3, {0, 2, -1, -1, -1, -1}},  // shrunk: centres at 0.75 and 2.25
        {0, 3, 0, 6, {1, 3, 5, -1, -1, -1}},   // halved
        {0, 6, 0, 6, {0, 1, 2, 3, 4, 5}},      // unscaled
        {0, 6, 6, -6, {5, 4, 3, 2, 1, 0}},     // mirrored by the source
        {6, -6, 0, 6, {5, 4, 3, 2, 1, 0}},     // mirrored by the destination
        {6, -6, 6, -6, {0, 1, 2, 3, 4, 5}},    // mirrored twice
        {6, -4, 0, 2, {-1, -1, 1, 1, 0, 0}},   // mirrored and doubled
        {-2, 6, 0, 3, {1, 1, 2, 2, -1, -1}},   // out at the left
        {0, 6, -1, 3, {-1, -1, 0, 0, 1, 1}},   // source out at the left
        {0, 6, 5, 3, {5, 5, -1, -1, -1, -1}},  // source out at the right
        {0, 4, 5, -3, {4, 3, 3, 2, -1, -1}},   // mirrored source back from 5
    };
    MemoryDc source(Kind::Colour, 6, 1);
    for (int x = 0; x < 6; ++x)
        SetPixel(source.Dc(), x, 0, RGB(x, 0, 0));
    MemoryDc destination(Kind::Colour, 6, 1);
    for (const bool fast : {false, true}) {
        const FastPaths paths(fast);
        for (const Case& c : cases) {
            for (int x = 0; x < 6; ++x)
                SetPixel(destination.Dc(), x, 0, RGB(0, 0, 255));
            ASSERT_TRUE(StretchBlt(destination.Dc(), c.x, 0, c.w, 1, source.Dc(), c.sx, 0, c.sw, 1,
                                   SRCCOPY));
            EXPECT_EQ(ShownColumns(destination, 6), c.shown)
                << "fast " << fast << " x " << c.x << " w " << c.w << " sx " << c.sx << " sw "
                << c.sw;
        }
    }
}

TEST(StretchBlt, RowsFollowTheSameRuleAsColumns) {
    // A 1 x 3 column stretched to 1 x 6, mirrored: rows show 2 2 1 1 0 0.
    MemoryDc source(Kind::Colour, 1, 3);
    for (int y = 0; y < 3; ++y)
        SetPixel(source.Dc(), 0, y, RGB(y, 0, 0));
    MemoryDc destination(Kind::Colour, 1, 6);
    // Starting at 6 with height -6 covers rows 5 down to 0, so source row 0 lands in rows 5 and 4.
    ASSERT_TRUE(StretchBlt(destination.Dc(), 0, 6, 1, -6, source.Dc(), 0, 0, 1, 3, SRCCOPY));
    const int expected[] = {2, 2, 1, 1, 0, 0};
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(GetPixel(destination.Dc(), 0, y), RGB(expected[y], 0, 0)) << y;
}

TEST(StretchBlt, UnscaledTransfersMatchBitBlt) {
    std::mt19937 random(7);
    const DWORD rops[] = {SRCCOPY,    SRCPAINT,  SRCAND,    SRCINVERT,
                          NOTSRCCOPY, MERGECOPY, PATINVERT, 0x00B8074A};
    for (int iteration = 0; iteration < 200; ++iteration) {
        const Kind from_kind = random() % 2 ? Kind::Colour : Kind::Mono;
        const Kind to_kind = random() % 2 ? Kind::Colour : Kind::Mono;
        MemoryDc source(from_kind, 9, 7);
        MemoryDc by_bitblt(to_kind, 8, 6);
        MemoryDc by_stretch(to_kind, 8, 6);
        Fill(source, 9, 7, random);
        Fill(by_bitblt, 8, 6, random);
        ASSERT_TRUE(BitBlt(by_stretch.Dc(), 0, 0, 8, 6, by_bitblt.Dc(), 0, 0, SRCCOPY));
        const HBRUSH brush = CreateSolidBrush(random() & 0xFFFFFF);
        const HGDIOBJ old_a = SelectObject(by_bitblt.Dc(), brush);
        const HGDIOBJ old_b = SelectObject(by_stretch.Dc(), brush);
        // A monochrome source is drawn on a colour surface in the destination's text and
        // background colours, so both destinations need the same pair.
        for (const MemoryDc* dc : {&by_bitblt, &by_stretch}) {
            SetTextColor(dc->Dc(), RGB(10, 20, 30));
            SetBkColor(dc->Dc(), RGB(200, 100, 50));
        }
        // Going from colour to monochrome, source pixels equal to the source's background colour
        // turn white. Taking that colour from pixel (1, 1) makes sure one pixel matches, which a
        // random colour would hardly do.
        SetBkColor(source.Dc(), GetPixel(source.Dc(), 1, 1));
        // Positions run from -4 to 9 across and from -4 to 7 down, so rectangles hang over the
        // edges of both surfaces or miss them altogether.
        const int x = int(random() % 14) - 4, y = int(random() % 12) - 4;
        const int sx = int(random() % 14) - 4, sy = int(random() % 12) - 4;
        const int w = int(random() % 12) + 1, h = int(random() % 10) + 1;
        const DWORD rop = rops[random() % std::size(rops)];
        ASSERT_TRUE(BitBlt(by_bitblt.Dc(), x, y, w, h, source.Dc(), sx, sy, rop));
        ASSERT_TRUE(StretchBlt(by_stretch.Dc(), x, y, w, h, source.Dc(), sx, sy, w, h, rop));
        EXPECT_EQ(BytesOf(by_bitblt), BytesOf(by_stretch)) << "iteration " << iteration;
        // GDI does not delete a brush while it is selected into a context, so the old ones go back
        // first.
        SelectObject(by_bitblt.Dc(), old_a);
        SelectObject(by_stretch.Dc(), old_b);
        DeleteObject(brush);
    }
}

// The mapped and copying paths against the per-pixel reference, on seeded
// random transfers: any scale, mirrored, clipped, in every format and mode.
TEST(StretchBlt, FastPathsMatchTheReference) {
    std::mt19937 random(11);
    const DWORD rops[] = {SRCCOPY,    SRCCOPY, SRCCOPY,   SRCAND,    SRCINVERT,
                          NOTSRCCOPY, PATCOPY, DSTINVERT, 0x00E20746};
    for (int iteration = 0; iteration < 1000; ++iteration) {
        const Kind from_kind = random() % 3 ? Kind::Colour : Kind::Mono;
        const Kind to_kind = random() % 3 ? Kind::Colour : Kind::Mono;
        const int sw_max = int(random() % 20) + 1, sh_max = int(random() % 20) + 1;
        const int dw = int(random() % 20) + 1, dh = int(random() % 20) + 1;
        MemoryDc source(from_kind, sw_max, sh_max);
        MemoryDc reference(to_kind, dw, dh);
        MemoryDc fast(to_kind, dw, dh);
        Fill(source, sw_max, sh_max, random);
        Fill(reference, dw, dh, random);
        ASSERT_TRUE(BitBlt(fast.Dc(), 0, 0, dw, dh, reference.Dc(), 0, 0, SRCCOPY));
        const int mode = int(random() % 3) + 1;
        for (const MemoryDc* dc : {&reference, &fast})
            SetStretchBltMode(dc->Dc(), mode);
        int x, y, w, h, sx, sy, sw, sh;
        RandomSide(random, dw, x, w);
        RandomSide(random, dh, y, h);
        RandomSide(random, sw_max, sx, sw);
        RandomSide(random, sh_max, sy, sh);
        const DWORD rop = rops[random() % std::size(rops)];
        {
            // The braces end the life of this object before the second transfer, so it governs the
            // reference alone.
            const FastPaths off(false);
            ASSERT_TRUE(StretchBlt(reference.Dc(), x, y, w, h, source.Dc(), sx, sy, sw, sh, rop));
        }
        ASSERT_TRUE(StretchBlt(fast.Dc(), x, y, w, h, source.Dc(), sx, sy, sw, sh, rop));
        ASSERT_EQ(BytesOf(reference), BytesOf(fast))
            << "iteration " << iteration << ": " << x << "," << y << " " << w << "x" << h
            << " from " << sx << "," << sy << " " << sw << "x" << sh << " rop " << std::hex << rop;
    }
}

TEST(StretchBlt, ShrinkingMonochromeCombinesWhatItDrops) {
    // Rows of pixels, leftmost first, '0' black and '1' white, shrunk along
    // x and, turned on their side, along y. Six into five: destination pixel
    // k takes its share [6k/5, 6(k+1)/5) and its sample floor((2k+1)*6/10),
    // which for k = 2 and 3 lies just past the share.
    struct Case {
        int mode;
        const char* source;
        const char* expected;
    };
    // BLACKONWHITE ands the pixels that fall together and WHITEONBLACK ors them; COLORONCOLOR
    // takes the sample alone. For 111011 into five, k = 2 has share 2 and sample 3, so the black
    // pixel 3 counts there as well as for k = 3, and anding gives 11001. The samples 0, 1, 3, 4
    // and 5 by themselves give 11011.
    const Case cases[] = {
        {BLACKONWHITE, "0111", "0"},       {WHITEONBLACK, "1000", "1"},
        {COLORONCOLOR, "0111", "1"},       {COLORONCOLOR, "1000", "0"},
        {BLACKONWHITE, "1111", "1"},       {BLACKONWHITE, "111011", "11001"},
        {COLORONCOLOR, "111011", "11011"}, {WHITEONBLACK, "000100", "00110"},
        {BLACKONWHITE, "01", "0"},         {BLACKONWHITE, "0111", "01"},
    };
    for (const Case& c : cases) {
        const int from = int(std::strlen(c.source));
        const int to = int(std::strlen(c.expected));
        for (const bool vertical : {false, true}) {
            MemoryDc source(Kind::Mono, vertical ? 1 : from, vertical ? from : 1);
            for (int i = 0; i < from; ++i)
                SetPixel(source.Dc(), vertical ? 0 : i, vertical ? i : 0,
                         c.source[i] == '1' ? RGB(255, 255, 255) : RGB(0, 0, 0));
            for (const Kind kind : {Kind::Mono, Kind::Colour}) {
                MemoryDc destination(kind, vertical ? 1 : to, vertical ? to : 1);
                SetStretchBltMode(destination.Dc(), c.mode);
                ASSERT_TRUE(StretchBlt(destination.Dc(), 0, 0, vertical ? 1 : to, vertical ? to : 1,
                                       source.Dc(), 0, 0, vertical ? 1 : from, vertical ? from : 1,
                                       SRCCOPY));
                std::string shown;
                for (int i = 0; i < to; ++i)
                    shown += GetPixel(destination.Dc(), vertical ? 0 : i, vertical ? i : 0) ==
                                     RGB(255, 255, 255)
                                 ? '1'
                                 : '0';
                EXPECT_EQ(shown, c.expected)
                    << "mode " << c.mode << " source " << c.source << " vertical " << vertical;
            }
        }
    }
}

TEST(StretchBlt, StretchingWithinOneSurfaceReadsTheSourceFirst) {
    MemoryDc dc(Kind::Colour, 6, 1);
    for (int x = 0; x < 6; ++x)
        SetPixel(dc.Dc(), x, 0, RGB(x, 0, 0));
    // Columns 0 to 2 are doubled over themselves. Working in place from the left, column 1 would
    // be overwritten with 0 before column 2 asks for it, and the row would start 0 0 0 instead of
    // 0 0 1.
    ASSERT_TRUE(StretchBlt(dc.Dc(), 0, 0, 6, 1, dc.Dc(), 0, 0, 3, 1, SRCCOPY));
    const int expected[] = {0, 0, 1, 1, 2, 2};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(GetPixel(dc.Dc(), x, 0), RGB(expected[x], 0, 0)) << x;
}

TEST(StretchBlt, OperationsWithoutSourceFillTheDestinationRectangle) {
    MemoryDc dc(Kind::Colour, 4, 4);
    // x 3 with width -2 covers columns 1 and 2. WHITENESS uses no source, so a zero source context
    // is accepted here, while SRCCOPY below fails with one.
    ASSERT_TRUE(StretchBlt(dc.Dc(), 3, 1, -2, 2, 0, 0, 0, 0, 0, WHITENESS));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(GetPixel(dc.Dc(), x, y),
                      x >= 1 && x < 3 && y >= 1 && y < 3 ? RGB(255, 255, 255) : RGB(0, 0, 0))
                << x << "," << y;
    EXPECT_FALSE(StretchBlt(dc.Dc(), 0, 0, 2, 2, 0, 0, 0, 1, 1, SRCCOPY));
    EXPECT_FALSE(StretchBlt(0, 0, 0, 2, 2, dc.Dc(), 0, 0, 1, 1, SRCCOPY));
    // Empty rectangles draw nothing and are no failure.
    EXPECT_TRUE(StretchBlt(dc.Dc(), 0, 0, 0, 2, dc.Dc(), 0, 0, 1, 1, SRCCOPY));
    EXPECT_TRUE(StretchBlt(dc.Dc(), 0, 0, 2, 2, dc.Dc(), 0, 0, 0, 1, SRCCOPY));
}

TEST(StretchBlt, TheLongestRectanglesMapWithoutOverflow) {
    // Rectangles of 2^31 - 1 pixels whose last two columns are on the
    // surfaces: the products in the axis rule come near 2^63.
    constexpr int kLong = 2147483647;
    struct Case {
        int x, w, sx, sw;
        int shown[2];
    };
    // The third case has the largest product of the axis rule: w is the least int, whose negation
    // does not fit an int, so k reaches 2^31 - 1. Then (2k + 1) * sw is 2^63 - 2^32 - 2^31 + 1,
    // which still fits 64 signed bits. At the near end k = 1 gives floor(3 * (2^31 - 1) / 2^32) =
    // 1, shown in column 0.
    const Case cases[] = {
        {2 - kLong, kLong, 2 - kLong, kLong, {0, 1}},  // unscaled
        {2, -kLong, 0, kLong, {1, 0}},                 // mirrored, the source from 0
        {2, -kLong - 1, 0, kLong, {1, 0}},             // the least int as a size
        {2 - kLong, kLong, 0, 2, {1, 1}},              // all of it onto two pixels
    };
    MemoryDc source(Kind::Colour, 2, 1);
    SetPixel(source.Dc(), 0, 0, RGB(0, 0, 0));
    SetPixel(source.Dc(), 1, 0, RGB(1, 0, 0));
    MemoryDc destination(Kind::Colour, 3, 1);
    for (const bool fast : {false, true}) {
        const FastPaths paths(fast);
        for (const Case& c : cases) {
            for (int x = 0; x < 3; ++x)
                SetPixel(destination.Dc(), x, 0, RGB(0, 0, 255));
            ASSERT_TRUE(StretchBlt(destination.Dc(), c.x, 0, c.w, 1, source.Dc(), c.sx, 0, c.sw, 1,
                                   SRCCOPY));
            EXPECT_EQ(ShownColumns(destination, 3), (std::vector<int>{c.shown[0], c.shown[1], -1}))
                << "fast " << fast << " x " << c.x << " sx " << c.sx;
        }
    }
}

}  // namespace
