/*
 * Draws code page 932 text on small in-memory surfaces and judges the result by reading the pixels
 * back. CountPixels sorts the pixels of a surface by colour, and the drawing tests compare its
 * counts with the box that the text should fill. The last test passes unusable arguments and
 * expects refusals instead of drawing.
 */
#include "win16/gdi/text_out.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/win16/gdi/gdi_fixture.h"

namespace {

using gdi_test::Kind;
using gdi_test::MemoryDc;

// 画面の設定 in code page 932.
const std::string kJapanese = "\x89\xe6\x96\xca\x82\xcc\x90\xdd\x92\xe8";

struct Count {
    int ink = 0;
    int other = 0;  // neither background nor ink: the antialiased edges
    // Counted on top of ink or other, so it is not a third share of the total.
    int outside = 0;
};

// The box is half-open like any RECT: with right = 64, x = 63 is inside and x = 64 is outside.
Count CountPixels(HDC dc, int width, int height, COLORREF background, COLORREF ink, RECT box) {
    Count count;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF pixel = GetPixel(dc, x, y);
            if (pixel == background)
                continue;
            (pixel == ink ? count.ink : count.other) += 1;
            if (x < box.left || x >= box.right || y < box.top || y >= box.bottom)
                ++count.outside;
        }
    }
    return count;
}

TEST(TextOutTest, DrawsInTheTextColourInsideItsBox) {
    MemoryDc memory(Kind::Colour, 200, 60);
    const RECT all{0, 0, 200, 60};
    HBRUSH white = HBRUSH(GetStockObject(WHITE_BRUSH));
    FillRect(memory.Dc(), &all, white);
    SetTextColor(memory.Dc(), RGB(200, 30, 40));
    const win16::gdi::TextExtent extent = win16::gdi::MeasureTextLine(kJapanese, 20);
    ASSERT_GT(extent.width, 40);
    ASSERT_GE(extent.height, 20);
    ASSERT_TRUE(win16::gdi::DrawTextLine(memory.Dc(), 10, 15, kJapanese, 20));
    // The glyphs may overhang their advance by a few pixels, never more.
    const RECT box{10 - 6, 15 - 6, 10 + extent.width + 6, 15 + extent.height + 6};
    // The sum of ink and other is tested below, because thin antialiased strokes may hold few
    // pixels of the pure text colour.
    const Count count =
        CountPixels(memory.Dc(), 200, 60, RGB(255, 255, 255), RGB(200, 30, 40), box);
    EXPECT_GT(count.ink + count.other, 100);
    EXPECT_EQ(count.outside, 0);
}

TEST(TextOutTest, MonochromeAndClippedLinesDraw) {
    MemoryDc mono(Kind::Mono, 64, 32);
    const RECT all{0, 0, 64, 32};
    FillRect(mono.Dc(), &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    // Half the line lies left of and below the surface.
    EXPECT_EQ(TextOut(mono.Dc(), -20, 20, kJapanese.data(), int(kJapanese.size())), TRUE);
    const Count count = CountPixels(mono.Dc(), 64, 32, RGB(255, 255, 255), RGB(0, 0, 0), all);
    EXPECT_GT(count.ink, 0);
    EXPECT_EQ(count.other, 0);
    // Entirely outside: nothing to draw, nothing wrong.
    const int far[][2] = {{30000, -30000}, {-2147483647 - 1, 2147483647}, {2147483647, 5}};
    // The second row starts at the smallest int, written as a subtraction because 2147483648 does
    // not fit an int. Adding a text width to the third row's x would overflow.
    for (const auto& [x, y] : far)
        EXPECT_EQ(TextOut(mono.Dc(), x, y, kJapanese.data(), int(kJapanese.size())), TRUE);
}

TEST(TextOutTest, RefusesWhatItCannotDraw) {
    MemoryDc memory(Kind::Colour, 16, 16);
    const char lone_lead[] = "ab\x81";
    EXPECT_EQ(TextOut(0, 0, 0, "a", 1), FALSE);
    EXPECT_EQ(TextOut(memory.Dc(), 0, 0, nullptr, 1), FALSE);
    EXPECT_EQ(TextOut(memory.Dc(), 0, 0, "a", -1), FALSE);
    // Length 3 leaves out the terminator, so the text ends in 0x81, a lead byte with no trail
    // byte.
    EXPECT_EQ(TextOut(memory.Dc(), 0, 0, lone_lead, 3), FALSE);
    EXPECT_EQ(TextOut(memory.Dc(), 0, 0, "a", 0), TRUE);
    EXPECT_FALSE(win16::gdi::DrawTextLine(memory.Dc(), 0, 0, "a", 0));
    EXPECT_FALSE(win16::gdi::DrawTextLine(memory.Dc(), 0, 0, "a", 5000));
    EXPECT_EQ(win16::gdi::MeasureTextLine(lone_lead, 16).width, 0);
    // Refused text leaves the surface black.
    EXPECT_EQ(GetPixel(memory.Dc(), 0, 0), RGB(0, 0, 0));
}

}  // namespace
