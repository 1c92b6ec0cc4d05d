/*
 * Checks FillRect pixel by pixel against colours worked out in the test, on small memory bitmaps.
 * The first two tests reset the surface to a marker colour, fill once and read back the whole
 * surface, so a missed pixel and paint outside the rectangle both show. They cover solid and stock
 * brushes with clipping, then a one-bit pattern on colour and monochrome surfaces. The last test
 * checks how a monochrome surface reduces solid colours.
 */
#include <gtest/gtest.h>

#include "tests/win16/gdi/gdi_fixture.h"

namespace {

using gdi_test::Kind;
using gdi_test::MemoryDc;

constexpr int kWidth = 12;
constexpr int kHeight = 10;
// No brush in the first two tests paints this colour, so on a colour surface a pixel that still
// holds it was not drawn.
constexpr COLORREF kUntouched = RGB(7, 8, 9);

void Clear(HDC dc) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            SetPixel(dc, x, y, kUntouched);
}

bool Inside(const RECT& r, int x, int y) {
    // Right and bottom are excluded: {1, 2, 5, 4} holds x 1 to 4 and y 2 to 3, eight pixels. Empty
    // and inverted rectangles hold no point, so the colour 0 in their cases is never compared.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

TEST(FillRect, PaintsTheHalfOpenRectangleClippedToTheSurface) {
    const HBRUSH solid = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    struct Case {
        HBRUSH brush;
        COLORREF colour;
        RECT rect;
    };
    const Case cases[] = {
        {HBRUSH(GetStockObject(BLACK_BRUSH)), RGB(0, 0, 0), {1, 2, 5, 4}},
        {HBRUSH(GetStockObject(WHITE_BRUSH)), RGB(255, 255, 255), {0, 0, kWidth, kHeight}},
        {HBRUSH(GetStockObject(GRAY_BRUSH)), RGB(128, 128, 128), {3, 3, 4, 4}},
        {solid, RGB(0x12, 0x34, 0x56), {-4, -2, 3, 20}},
        {solid, RGB(0x12, 0x34, 0x56), {9, 7, 40, 30}},
        {solid, 0, {5, 5, 5, 9}},  // empty
        {solid, 0, {6, 6, 2, 8}},  // inverted
    };
    MemoryDc dc(Kind::Colour, kWidth, kHeight);
    for (const Case& c : cases) {
        Clear(dc.Dc());
        // Empty and inverted rectangles must also report success, though they paint nothing.
        EXPECT_NE(FillRect(dc.Dc(), &c.rect, c.brush), 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                EXPECT_EQ(GetPixel(dc.Dc(), x, y), Inside(c.rect, x, y) ? c.colour : kUntouched)
                    << c.rect.left << "," << c.rect.top << " at " << x << "," << y;
    }
    EXPECT_EQ(FillRect(dc.Dc(), nullptr, solid), 0);
    EXPECT_TRUE(DeleteObject(solid));
}

TEST(FillRect, PatternIsAlignedToTheContextOriginAndTakesItsColours) {
    BYTE rows[16];
    for (int y = 0; y < 8; ++y) {
        // The cast drops bits shifted past the byte: row 0 is 0x83 and row 7 is 0x181 cut to 0x81.
        // All eight rows differ, so a pattern shifted up or down would show.
        rows[y * 2] = BYTE(0x81 >> y | 0x03 << y);
        // Rows are padded to 16 bits, so the second byte of an 8-pixel row is padding.
        rows[y * 2 + 1] = 0;
    }
    const HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
    const HBRUSH pattern = CreatePatternBrush(bits);
    // The brush keeps its own copy of the pattern.
    ASSERT_TRUE(DeleteObject(bits));
    const COLORREF text = RGB(0, 0, 200);
    const COLORREF background = RGB(250, 240, 0);
    // Neither 3 nor 5 is a multiple of 8, so a pattern anchored at the rectangle's corner instead
    // of the origin would fail.
    const RECT rect{3, 5, kWidth, kHeight};
    for (Kind kind : {Kind::Colour, Kind::Mono}) {
        MemoryDc dc(kind, kWidth, kHeight);
        SetTextColor(dc.Dc(), text);
        SetBkColor(dc.Dc(), background);
        Clear(dc.Dc());
        // A monochrome surface cannot hold the marker colour, so what it became is read back.
        const COLORREF untouched = GetPixel(dc.Dc(), 0, 0);
        ASSERT_NE(FillRect(dc.Dc(), &rect, pattern), 0);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Bit 7 is the leftmost pixel. At (3, 5) the row is 0x64, and shifted right by 4
                // its low bit is 0, so the text colour is expected there.
                const bool one = (rows[(y % 8) * 2] >> (7 - x % 8)) & 1;
                COLORREF expected = untouched;
                if (Inside(rect, x, y) && kind == Kind::Colour)
                    expected = one ? background : text;
                else if (Inside(rect, x, y))
                    expected = one ? RGB(255, 255, 255) : RGB(0, 0, 0);
                EXPECT_EQ(GetPixel(dc.Dc(), x, y), expected) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(DeleteObject(pattern));
}

TEST(FillRect, SolidColoursOnMonochromeGoToTheNearerOfBlackAndWhite) {
    struct Case {
        COLORREF colour;
        COLORREF expected;
    };
    // The two greys sit just either side of the middle: their channels add up to 384 and 382 of
    // 765. One full channel is not enough for white.
    const Case cases[] = {{RGB(255, 255, 255), RGB(255, 255, 255)},
                          {RGB(128, 128, 128), RGB(255, 255, 255)},
                          {RGB(127, 127, 128), RGB(0, 0, 0)},
                          {RGB(255, 0, 0), RGB(0, 0, 0)},
                          {RGB(0, 0, 0), RGB(0, 0, 0)}};
    MemoryDc dc(Kind::Mono, 2, 2);
    const RECT rect{0, 0, 2, 2};
    for (const Case& c : cases) {
        const HBRUSH brush = CreateSolidBrush(c.colour);
        ASSERT_NE(FillRect(dc.Dc(), &rect, brush), 0);
        EXPECT_EQ(GetPixel(dc.Dc(), 1, 1), c.expected) << std::hex << c.colour;
        EXPECT_TRUE(DeleteObject(brush));
    }
}

}  // namespace
