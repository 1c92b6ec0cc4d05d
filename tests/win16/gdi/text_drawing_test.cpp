/*
 * Draws tabbed text and focus rectangles into memory bitmaps, then checks the returned extents and
 * the pixels left behind. Each test builds its own context and fills it white first, so a pixel
 * that is not white must come from the call being tested. Expected text widths are built from a
 * measured glyph, not a fixed number.
 */
#include "win16/gdi/text_drawing.h"

#include <gtest/gtest.h>

#include "tests/win16/gdi/gdi_fixture.h"
#include "win16/gdi/text_out.h"

namespace {

using gdi_test::Kind;
using gdi_test::MemoryDc;

// TabbedTextOut packs the height in the high word and the width in the low word, so the mask keeps
// the width alone.
int Width(LONG extent) {
    return static_cast<int>(static_cast<DWORD>(extent) & 0xFFFF);
}

// The leftmost column with ink in rows 0..15 from x on, else -1.
int FirstInk(HDC dc, int from, int to) {
    // Columns form the outer loop, so the first hit is the leftmost one; the column at the end
    // bound is not read.
    for (int x = from; x < to; ++x)
        for (int y = 0; y < win16::gdi::kDefaultTextHeight; ++y)
            if (GetPixel(dc, x, y) != RGB(255, 255, 255))
                return x;
    return -1;
}

TEST(TextDrawingTest, TabsMoveTheTextToTheStops) {
    MemoryDc memory(Kind::Colour, 300, 20);
    const RECT all{0, 0, 300, 20};
    FillRect(memory.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(memory.Dc(), TRANSPARENT);
    const int two = win16::gdi::MeasureTextLine("2", win16::gdi::kDefaultTextHeight).width;
    struct Case {
        const char* text;
        std::vector<int> stops;
        int origin;
        int width;
    };
    // Widths count from x = 0. With origin 10 the stop at 40 lands on 50, and two tabs pass 40 to
    // reach 80 before the last glyph adds its width.
    const Case cases[] = {
        {"1\t2", {40, 80}, 0, 40 + two},  {"1\t\t2", {40, 80}, 0, 80 + two},
        {"1\t2", {40, 80}, 10, 50 + two},  // stops count from the origin
        {"1\t2", {25}, 0, 25 + two},       // one stop repeats
        {"1\t2", {}, 0, 64 + two},         // every eight characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(Width(TabbedTextOut(memory.Dc(), 0, 0, c.text, static_cast<int>(strlen(c.text)),
                                      static_cast<int>(c.stops.size()), c.stops.data(), c.origin)),
                  c.width)
            << c.text << " origin " << c.origin;

    // The cases above left glyphs at nearer stops, which the scan would otherwise find first.
    FillRect(memory.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const int stops[] = {100};
    TabbedTextOut(memory.Dc(), 0, 0, "1\t2", 3, 1, stops, 0);
    // Starting at 30 skips the "1" drawn at the left edge.
    const int after_one = FirstInk(memory.Dc(), 30, 300);
    EXPECT_GE(after_one, 100) << "nothing is drawn between the first piece and the stop";
    EXPECT_LT(after_one, 100 + two);
}

TEST(TextDrawingTest, OpaqueTextFillsItsBoxWithTheBackground) {
    MemoryDc memory(Kind::Colour, 100, 20);
    const RECT all{0, 0, 100, 20};
    FillRect(memory.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(SetBkMode(memory.Dc(), OPAQUE), OPAQUE) << "contexts start opaque";
    SetBkColor(memory.Dc(), RGB(0, 0, 255));
    const int stops[] = {40};
    TabbedTextOut(memory.Dc(), 0, 0, "1\t2", 3, 1, stops, 0);
    EXPECT_EQ(GetPixel(memory.Dc(), 30, 1), RGB(0, 0, 255)) << "the tab's gap too";
    EXPECT_EQ(GetPixel(memory.Dc(), 90, 1), RGB(255, 255, 255)) << "past the text";
    // An unknown mode returns 0 and leaves the current one set.
    EXPECT_EQ(SetBkMode(memory.Dc(), 7), 0);
    EXPECT_EQ(GetBkMode(memory.Dc()), OPAQUE);
}

TEST(TextDrawingTest, TheFocusRectangleGoesAwayWhenDrawnTwice) {
    MemoryDc memory(Kind::Colour, 20, 10);
    const RECT all{0, 0, 20, 10};
    FillRect(memory.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Right and bottom are exclusive, so the bottom edge is row 7.
    const RECT focus{2, 2, 18, 8};
    DrawFocusRect(memory.Dc(), &focus);
    EXPECT_EQ(GetPixel(memory.Dc(), 2, 2), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(memory.Dc(), 3, 2), RGB(255, 255, 255)) << "dotted";
    EXPECT_EQ(GetPixel(memory.Dc(), 2, 7), RGB(0, 0, 0)) << "bottom edge";
    EXPECT_EQ(GetPixel(memory.Dc(), 10, 5), RGB(255, 255, 255)) << "inside untouched";
    // The rectangle is drawn by XOR, so a second pass restores every pixel.
    DrawFocusRect(memory.Dc(), &focus);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(GetPixel(memory.Dc(), x, y), RGB(255, 255, 255)) << x << "," << y;
}

}  // namespace
