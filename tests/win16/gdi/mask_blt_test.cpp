/*
 * Checks MaskBlt against a per-pixel model kept in the test. Destination and source are filled
 * from functions of the coordinates, so the expected pixel can be computed without reading either
 * bitmap. Each operation pair runs with the fast paths on and again with them off, against the
 * same expectations. A second test covers refused arguments, an empty transfer and a transfer
 * without a mask.
 */
#include "win16/gdi/mask_blt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tests/win16/gdi/gdi_fixture.h"

namespace {

using gdi_test::FastPaths;
using gdi_test::Kind;
using gdi_test::MemoryDc;

constexpr int kWidth = 20;
constexpr int kHeight = 4;
// The mask is smaller than the transfer, so its edge clips it.
constexpr int kMaskWidth = 13;
constexpr int kMaskHeight = 2;
// Two bytes a row, since 13 bits are padded to 16; the last three bits of each row lie outside the
// mask.
constexpr BYTE kMaskRows[] = {0xA5, 0x3F, 0x5C, 0xF0};

// Within 20 x 4 the products reach only 190 and 120, so the casts lose nothing and each position
// has its own colour. Red stays below the source's 200, so the two surfaces never share a colour.
COLORREF DestinationColour(int x, int y) {
    return RGB(BYTE(10 * x), BYTE(40 * y), 7);
}
COLORREF SourceColour(int x, int y) {
    return RGB(200, BYTE(11 * x + 3), BYTE(50 * y + 1));
}
int MaskBit(int i, int j) {
    // The high bit comes first. For (10, 0) the byte is 0x3F, shifted right by 5, which gives 1;
    // for (9, 0) the shift is 6 and gives 0.
    return (kMaskRows[2 * j + i / 8] >> (7 - i % 8)) & 1;
}

// The two functions must match the two operands of MAKEROP4 in order: fore models the first, back
// the second.
struct Case {
    const char* name;
    DWORD rop;
    // The pixel for mask bit 1 and for 0, given source and destination.
    std::function<COLORREF(COLORREF, COLORREF)> fore;
    std::function<COLORREF(COLORREF, COLORREF)> back;
};

constexpr COLORREF kBrush = RGB(0x12, 0x34, 0x56);

// Each pixel of the 16 x 3 transfer at (2, 1) from (1, 0) through the mask
// at (1, 0): inside the mask its bit picks the operation; outside it, or
// outside the destination, nothing changes.
TEST(MaskBlt, EachPixelTakesTheOperationItsMaskBitPicks) {
    const auto s = [](COLORREF source, COLORREF) { return source; };
    const auto d = [](COLORREF, COLORREF destination) { return destination; };
    const Case cases[] = {
        {"keep or copy", MAKEROP4(DSTCOPY, SRCCOPY), d, s},
        {"brush or copy", MAKEROP4(PATCOPY, SRCCOPY), [](COLORREF, COLORREF) { return kBrush; }, s},
        {"copy or black", MAKEROP4(SRCCOPY, BLACKNESS), s,
         [](COLORREF, COLORREF) { return RGB(0, 0, 0); }},
        {"and or white", MAKEROP4(SRCAND, WHITENESS),
         [](COLORREF source, COLORREF destination) { return source & destination; },
         [](COLORREF, COLORREF) { return RGB(255, 255, 255); }},
    };
    for (const bool fast : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fast ? ", fast" : ", reference"));
            // The destructor turns the fast paths back on even when a failed ASSERT below leaves
            // the test early.
            const FastPaths paths(fast);
            MemoryDc destination(Kind::Colour, kWidth, kHeight);
            MemoryDc source(Kind::Colour, kWidth, kHeight);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    SetPixel(destination.Dc(), x, y, DestinationColour(x, y));
                    SetPixel(source.Dc(), x, y, SourceColour(x, y));
                }
            const HBITMAP mask = CreateBitmap(kMaskWidth, kMaskHeight, 1, 1, kMaskRows);
            const HBRUSH brush = CreateSolidBrush(kBrush);
            // PATCOPY draws with the brush selected in the destination context. The earlier brush
            // goes back before this one is deleted.
            const HGDIOBJ previous = SelectObject(destination.Dc(), brush);
            EXPECT_TRUE(
                MaskBlt(destination.Dc(), 2, 1, 16, 3, source.Dc(), 1, 0, mask, 1, 0, c.rop));
            SelectObject(destination.Dc(), previous);
            DeleteObject(brush);
            DeleteObject(mask);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const int i = x - 2;
                    const int j = y - 1;
                    COLORREF expected = DestinationColour(x, y);
                    // The mask starts at column 1, so it covers i up to 11 and j up to 1: x 2 to
                    // 13 and y 1 to 2. The transfer itself reaches x 17 and y 3, and those pixels
                    // must keep the destination colour.
                    if (i >= 0 && i < 16 && j >= 0 && j < 3 && i + 1 < kMaskWidth &&
                        j < kMaskHeight) {
                        // At (5, 2), i is 3 and j is 1: the source pixel is (4, 1), and mask bit 4
                        // of 0x5C is 1, so fore applies.
                        const COLORREF from = SourceColour(1 + i, j);
                        expected =
                            MaskBit(i + 1, j) ? c.fore(from, expected) : c.back(from, expected);
                    }
                    ASSERT_EQ(GetPixel(destination.Dc(), x, y), expected) << "at " << x << "," << y;
                }
        }
}

TEST(MaskBlt, RefusesWhatItCannotDrawAndDrawsWithoutAMaskAsBitBlt) {
    MemoryDc destination(Kind::Colour, 4, 4);
    MemoryDc source(Kind::Colour, 4, 4);
    MemoryDc colour_mask(Kind::Colour, 4, 4);
    // A colour the black destination lacks, so a copy that should not have happened shows at (1,
    // 1).
    SetPixel(source.Dc(), 1, 1, RGB(9, 8, 7));
    const HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr);
    const DWORD rop = MAKEROP4(DSTCOPY, SRCCOPY);
    // A mask must be monochrome, so a colour bitmap is refused.
    EXPECT_FALSE(
        MaskBlt(destination.Dc(), 0, 0, 4, 4, source.Dc(), 0, 0, colour_mask.Bitmap(), 0, 0, rop));
    EXPECT_FALSE(MaskBlt(0, 0, 0, 4, 4, source.Dc(), 0, 0, mask, 0, 0, rop));
    // This operation pair contains SRCCOPY, so it needs a source context.
    EXPECT_FALSE(MaskBlt(destination.Dc(), 0, 0, 4, 4, 0, 0, 0, mask, 0, 0, rop));
    // Operations that read no source need none.
    EXPECT_TRUE(
        MaskBlt(destination.Dc(), 0, 0, 4, 4, 0, 0, 0, mask, 0, 0, MAKEROP4(DSTCOPY, BLACKNESS)));
    // A width of zero succeeds and draws nothing.
    EXPECT_TRUE(MaskBlt(destination.Dc(), 0, 0, 0, 4, source.Dc(), 0, 0, mask, 0, 0, rop));
    EXPECT_EQ(GetPixel(destination.Dc(), 1, 1), RGB(0, 0, 0));
    // Without a mask the foreground operation draws everywhere.
    EXPECT_TRUE(MaskBlt(destination.Dc(), 0, 0, 4, 4, source.Dc(), 0, 0, 0, 0, 0,
                        MAKEROP4(SRCCOPY, BLACKNESS)));
    EXPECT_EQ(GetPixel(destination.Dc(), 1, 1), RGB(9, 8, 7));
    DeleteObject(mask);
}

}  // namespace
