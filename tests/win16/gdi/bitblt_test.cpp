/*
 * Compares BitBlt with independently computed results, pixel by pixel. The 256 raster operations
 * are run on colour and on monochrome surfaces against their truth tables, and the named codes are
 * checked against their formulas. Further tests cover conversion between the two formats,
 * clipping, overlap within one surface and operations that read no source. Most work on tiny
 * memory contexts: set the pixels, blit, read back with GetPixel. Since a blit overwrites its
 * destination, loops restore it before each round.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/win16/gdi/gdi_fixture.h"

namespace {

using gdi_test::Kind;
using gdi_test::MemoryDc;

// The rule itself, bit by bit: the result for (P, S, D) is bit P<<2|S<<1|D
// of the operation's index.
DWORD TruthTable(BYTE index, DWORD p, DWORD s, DWORD d) {
    DWORD result = 0;
    // A COLORREF carries its three channels in the low 24 bits; the top byte of the result stays
    // zero, as in what GetPixel returns.
    for (int bit = 0; bit < 24; ++bit) {
        // With P=1, S=1, D=0 the entry is 6. Index 0xCC has bits 2, 3, 6 and 7 set, just the
        // entries where S is 1, so it copies the source.
        const unsigned entry = ((p >> bit) & 1) << 2 | ((s >> bit) & 1) << 1 | ((d >> bit) & 1);
        result |= DWORD((index >> entry) & 1) << bit;
    }
    return result;
}

// Only the index byte is filled in. The low word, which named codes such as SRCCOPY also use,
// stays zero, so the blit has to go by the index alone.
DWORD RopCode(unsigned index) {
    return DWORD(index) << 16;
}

TEST(BitBlt, EveryRasterOperationOnColourFollowsItsTruthTable) {
    struct Operands {
        COLORREF p, s, d;
    };
    // The first set puts all eight entries of the table in every channel.
    const Operands sets[] = {{0xF0F0F0, 0xCCCCCC, 0xAAAAAA}, {0x12A4F0, 0x9C3E07, 0x5B68D1}};
    MemoryDc source(Kind::Colour, 1, 1);
    MemoryDc destination(Kind::Colour, 1, 1);
    for (const Operands& set : sets) {
        // A solid brush supplies P for the single pixel; S and D come from the two surfaces.
        const HBRUSH brush = CreateSolidBrush(set.p);
        const HGDIOBJ previous = SelectObject(destination.Dc(), brush);
        SetPixel(source.Dc(), 0, 0, set.s);
        for (unsigned index = 0; index < 256; ++index) {
            // D is written anew for each operation, because the previous blit replaced it.
            SetPixel(destination.Dc(), 0, 0, set.d);
            ASSERT_TRUE(BitBlt(destination.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, RopCode(index)));
            EXPECT_EQ(GetPixel(destination.Dc(), 0, 0),
                      TruthTable(BYTE(index), set.p, set.s, set.d))
                << "rop index " << index;
        }
        // A brush that is still selected cannot be deleted, so the old one goes back first.
        SelectObject(destination.Dc(), previous);
        EXPECT_TRUE(DeleteObject(brush));
    }
}

TEST(BitBlt, EveryRasterOperationOnMonochromeFollowsItsTruthTable) {
    // Pixel i of the row holds P = bit 2, S = bit 1 and D = bit 0 of i, so the
    // row after the blit spells the operation's index.
    const BYTE pattern_rows[8 * 2] = {0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0,
                                      0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0};
    // The leftmost pixel is the highest bit, so 0x0F sets pixels 4 to 7, those whose number has
    // bit 2. The second byte of each row is padding to 16 bits.
    const HBITMAP pattern_bits = CreateBitmap(8, 8, 1, 1, pattern_rows);
    const HBRUSH pattern = CreatePatternBrush(pattern_bits);
    ASSERT_NE(pattern, 0);
    // 0x33 sets pixels 2, 3, 6 and 7, the ones with bit 1 in their number.
    const BYTE source_row[2] = {0x33, 0};
    const win16::gdi::MemoryDc source(0, CreateBitmap(8, 1, 1, 1, source_row));
    MemoryDc destination(Kind::Mono, 8, 1);
    const HGDIOBJ brush_original = SelectObject(destination.Dc(), pattern);
    // 0x55 sets the odd pixels, those with bit 0.
    const BYTE destination_row[2] = {0x55, 0};
    const win16::gdi::MemoryDc start(0, CreateBitmap(8, 1, 1, 1, destination_row));

    for (unsigned index = 0; index < 256; ++index) {
        // Puts D back from the untouched copy, since the operation before changed the row.
        ASSERT_TRUE(BitBlt(destination.Dc(), 0, 0, 8, 1, start.Dc(), 0, 0, SRCCOPY));
        ASSERT_TRUE(BitBlt(destination.Dc(), 0, 0, 8, 1, source.Dc(), 0, 0, RopCode(index)));
        for (int i = 0; i < 8; ++i) {
            // For index 0xCC, pixels 2, 3, 6 and 7 come out white and the others black.
            const COLORREF expected = ((index >> i) & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0);
            EXPECT_EQ(GetPixel(destination.Dc(), i, 0), expected)
                << "rop index " << index << " pixel " << i;
        }
    }

    SelectObject(destination.Dc(), brush_original);
    // Deleting succeeds only now that the brush is out of the context; its bitmap goes first, as
    // the brush does not hold it.
    for (HGDIOBJ object : {pattern_bits, pattern})
        EXPECT_TRUE(DeleteObject(object));
}

TEST(BitBlt, MonochromeAndColourConvertThroughTextAndBackgroundColours) {
    const COLORREF text = RGB(10, 20, 30);
    const COLORREF background = RGB(200, 150, 100);
    // Monochrome to colour: the destination's colours decide, the source's do not.
    {
        MemoryDc source(Kind::Mono, 2, 1);
        SetPixel(source.Dc(), 0, 0, RGB(0, 0, 0));
        SetPixel(source.Dc(), 1, 0, RGB(255, 255, 255));
        // Colours on the source that would show up in the result if the blit consulted the wrong
        // context.
        SetTextColor(source.Dc(), RGB(1, 1, 1));
        SetBkColor(source.Dc(), RGB(2, 2, 2));
        MemoryDc destination(Kind::Colour, 2, 1);
        SetTextColor(destination.Dc(), text);
        SetBkColor(destination.Dc(), background);
        ASSERT_TRUE(BitBlt(destination.Dc(), 0, 0, 2, 1, source.Dc(), 0, 0, SRCCOPY));
        EXPECT_EQ(GetPixel(destination.Dc(), 0, 0), text);
        EXPECT_EQ(GetPixel(destination.Dc(), 1, 0), background);
    }
    // Colour to monochrome: the source's background colour becomes white,
    // everything else black, whatever the destination's colours.
    {
        // The last pixel differs from the background by one in blue, so only an exact match may
        // turn white.
        const COLORREF pixels[] = {background, text, RGB(255, 255, 255), RGB(200, 150, 101)};
        MemoryDc source(Kind::Colour, 4, 1);
        for (int i = 0; i < 4; ++i)
            SetPixel(source.Dc(), i, 0, pixels[i]);
        SetBkColor(source.Dc(), background);
        MemoryDc destination(Kind::Mono, 4, 1);
        // The second source pixel has this colour and must still turn black, which shows that the
        // destination's background is not the one compared.
        SetBkColor(destination.Dc(), text);
        ASSERT_TRUE(BitBlt(destination.Dc(), 0, 0, 4, 1, source.Dc(), 0, 0, SRCCOPY));
        const COLORREF expected[] = {RGB(255, 255, 255), 0, 0, 0};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(GetPixel(destination.Dc(), i, 0), expected[i]) << i;
    }
}

TEST(BitBlt, ClipsToBothSurfacesAtEveryEdge) {
    constexpr int kSize = 4;
    // No source pixel can equal this, as their blue is 99, so a stray copy is always visible.
    constexpr COLORREF kUntouched = RGB(1, 2, 3);
    struct Case {
        int x, y, w, h, sx, sy;
    };
    const Case cases[] = {
        {-2, 1, 4, 2, 0, 0},                           // destination out at the left
        {1, -3, 2, 5, 0, 0},                           // destination out at the top
        {2, 1, 5, 2, 0, 0},                            // destination out at the right
        {0, 3, 2, 4, 1, 0},                            // destination out at the bottom
        {1, 1, 3, 3, -2, 0},                           // source out at the left
        {0, 0, 4, 4, 0, -1},                           // source out at the top
        {0, 1, 4, 2, 2, 0},                            // source out at the right
        {1, 0, 2, 4, 0, 3},                            // source out at the bottom
        {-1, 2, 6, 6, 1, -2},                          // both out at several edges
        {-5, -5, 20, 20, -3, -3}, {6, 0, 2, 2, 0, 0},  // destination wholly outside
        {0, 0, 2, 2, 4, 0},                            // source wholly outside
        {0, 0, 0, 3, 0, 0},                            // empty
        {0, 0, 3, -1, 0, 0},                           // negative
    };
    MemoryDc source(Kind::Colour, kSize, kSize);
    // Position is encoded in red and green, which makes each of the 16 pixels unique and a copy
    // from the wrong place detectable.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            SetPixel(source.Dc(), x, y, RGB(x * 40 + 10, y * 40 + 10, 99));
    MemoryDc destination(Kind::Colour, kSize, kSize);
    for (const Case& c : cases) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                SetPixel(destination.Dc(), x, y, kUntouched);
        // TRUE is expected even where clipping leaves nothing, as for empty and negative sizes.
        ASSERT_TRUE(BitBlt(destination.Dc(), c.x, c.y, c.w, c.h, source.Dc(), c.sx, c.sy, SRCCOPY));
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Clipping must not shift the pairing of pixels. In the first case x is -2, so
                // destination column 0 takes source column 2, and only columns 0 and 1 are
                // written.
                const int fx = x - c.x + c.sx;
                const int fy = y - c.y + c.sy;
                // A pixel is copied when it lies in the rectangle and its partner lies in the
                // source. A negative height makes the range empty; it does not mirror the image.
                const bool copied = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h &&
                                    fx >= 0 && fx < kSize && fy >= 0 && fy < kSize;
                const COLORREF expected = copied ? GetPixel(source.Dc(), fx, fy) : kUntouched;
                EXPECT_EQ(GetPixel(destination.Dc(), x, y), expected)
                    << "case x=" << c.x << " y=" << c.y << " sx=" << c.sx << " sy=" << c.sy
                    << " at " << x << "," << y;
            }
        }
    }
}

TEST(BitBlt, OverlappingBlitWithinOneSurfaceReadsTheSourceFirst) {
    MemoryDc dc(Kind::Colour, 6, 1);
    for (int x = 0; x < 6; ++x)
        SetPixel(dc.Dc(), x, 0, RGB(x, 0, 0));
    // Copying in place from left to right would read pixels already overwritten and spread the 0
    // of the first pixel over the row.
    ASSERT_TRUE(BitBlt(dc.Dc(), 1, 0, 5, 1, dc.Dc(), 0, 0, SRCCOPY));
    const int expected[] = {0, 0, 1, 2, 3, 4};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(GetPixel(dc.Dc(), x, 0), RGB(expected[x], 0, 0)) << x;
}

TEST(BitBlt, OperationsWithoutSourceNeedNoSourceContext) {
    MemoryDc dc(Kind::Colour, 2, 2);
    EXPECT_TRUE(BitBlt(dc.Dc(), 0, 0, 2, 2, 0, 0, 0, WHITENESS));
    EXPECT_EQ(GetPixel(dc.Dc(), 1, 1), RGB(255, 255, 255));
    // The pixel is white from the fill before, so inverting it gives black, and black in turn lets
    // the PATCOPY below prove that the brush painted.
    EXPECT_TRUE(BitBlt(dc.Dc(), 0, 0, 1, 1, 0, 0, 0, DSTINVERT));
    EXPECT_EQ(GetPixel(dc.Dc(), 0, 0), RGB(0, 0, 0));
    // The default brush is white.
    EXPECT_TRUE(BitBlt(dc.Dc(), 0, 0, 1, 1, 0, 0, 0, PATCOPY));
    EXPECT_EQ(GetPixel(dc.Dc(), 0, 0), RGB(255, 255, 255));
    // SRCCOPY does read a source, so the zero context makes it fail.
    EXPECT_FALSE(BitBlt(dc.Dc(), 0, 0, 1, 1, 0, 0, 0, SRCCOPY));
}

TEST(BitBlt, NamedOperationsHaveTheirFunctions) {
    // Each named code against the formula it stands for, on P=0xF0 S=0xCC D=0xAA.
    struct Named {
        DWORD rop;
        BYTE value;
    };
    // Bit n of 0xF0, 0xCC and 0xAA is the P, S and D of table entry n, so a formula applied to the
    // three bytes yields the index: SRCPAINT gives 0xCC | 0xAA = 0xEE.
    const Named named[] = {
        {SRCCOPY, 0xCC},
        {SRCPAINT, 0xCC | 0xAA},
        {SRCAND, 0xCC & 0xAA},
        {SRCINVERT, 0x66},
        {SRCERASE, 0xCC & 0x55},
        {NOTSRCCOPY, 0x33},
        {NOTSRCERASE, 0x11},
        {MERGECOPY, 0xF0 & 0xCC},
        {MERGEPAINT, 0x33 | 0xAA},
        {PATCOPY, 0xF0},
        {PATPAINT, 0xF0 | 0x33 | 0xAA},
        {PATINVERT, 0xF0 ^ 0xAA},
        {DSTINVERT, 0x55},
        {BLACKNESS, 0x00},
        {WHITENESS, 0xFF},
    };
    for (const Named& n : named)
        EXPECT_EQ(BYTE(n.rop >> 16), n.value) << std::hex << n.rop;
}

}  // namespace
