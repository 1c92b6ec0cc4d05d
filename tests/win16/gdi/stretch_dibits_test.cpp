/*
 * Builds device-independent bitmaps byte by byte and checks what StretchDIBits and the
 * size-checked StretchPackedDib and StretchDIBitsChecked make of them. PackedPicture writes one
 * small picture in a given format, HeaderSize finds where its rows begin, and Expected names the
 * colour that must appear at a picture position. Further tests pass damaged headers, short blocks
 * and random bytes, where a return of 0 with the surface untouched is the sign of refusal. The
 * last test compares the fast paths with the per-pixel reference, as the StretchBlt tests do.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "tests/win16/gdi/gdi_fixture.h"
#include "win16/gdi/raster_paths.h"
#include "win16/gdi/stretch.h"
#include "win16/gdi/stretch_checked.h"

namespace {

using gdi_test::BytesOf;
using gdi_test::FastPaths;
using gdi_test::Kind;
using gdi_test::MemoryDc;
using gdi_test::RandomSide;

struct Format {
    WORD bit_count;
    DWORD compression;
    DWORD masks[3];  // red, green, blue, for BI_BITFIELDS
};

// Some tests pick entries by index, 5 for 24 bits and 6 for plain 32 bits, so new formats belong
// at the end. The last entry has red in the lowest byte, the reverse of plain 32-bit pixels.
const Format kFormats[] = {
    {1, BI_RGB, {}},
    {4, BI_RGB, {}},
    {8, BI_RGB, {}},
    {16, BI_RGB, {}},
    {16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}},
    {24, BI_RGB, {}},
    {32, BI_RGB, {}},
    {32, BI_BITFIELDS, {0x000000FF, 0x0000FF00, 0x00FF0000}},
};

// A 3 x 2 picture, rows from the top, in colours every format holds exactly.
// The monochrome one uses the first two only.
constexpr int kWidth = 3;
constexpr int kHeight = 2;
// Channels are 0 or 255, so at a channel width of 5, 6 or 8 bits they are all clear or all set and
// come back without rounding. The order matters, as the pictures hold indices into this array and
// PackedPicture copies it into the colour table.
const COLORREF kColours[] = {RGB(255, 0, 0),     RGB(0, 255, 0), RGB(0, 0, 255),
                             RGB(255, 255, 255), RGB(0, 0, 0),   RGB(255, 255, 0)};
const int kPicture[kHeight][kWidth] = {{0, 1, 2}, {3, 4, 5}};
const int kMonoPicture[kHeight][kWidth] = {{0, 1, 0}, {1, 1, 0}};

COLORREF Expected(const Format& format, int x, int y) {
    return format.bit_count == 1 ? kColours[kMonoPicture[y][x]] : kColours[kPicture[y][x]];
}

// Writes the low bytes of value, lowest first, as the format stores its numbers. With bytes = 3 it
// writes a 24-bit pixel without touching the next one. The vector must already be long enough.
void Put32(std::vector<BYTE>& out, std::size_t at, DWORD value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[at + std::size_t(i)] = BYTE(value >> (8 * i));
}

// Channel value 0 or 255 into the mask's bits.
DWORD Pack(DWORD mask, BYTE value) {
    return value ? mask : 0;
}

// A packed bitmap of the picture: header, masks, table and rows as Windows
// lays them out.
std::vector<BYTE> PackedPicture(const Format& format, bool top_down) {
    const int bits = format.bit_count;
    // Rows are padded to 32 bits. Three pixels of 16 bits give (48 + 31) / 32 * 4 = 8 bytes, of
    // which 6 are used; at 24 bits the row is 12 bytes.
    const std::size_t row_bytes = std::size_t((kWidth * bits + 31) / 32 * 4);
    const bool bitfields = format.compression == BI_BITFIELDS;
    // biClrUsed stays 0 in the header below, which stands for a full table, so the table must have
    // 2^bits entries even though the picture uses six at most. At 8 bits that makes 1024 bytes.
    const std::size_t table = bits <= 8 ? std::size_t(1) << bits : 0;
    const std::size_t header = 40 + (bitfields ? 12 : 0) + table * 4;
    std::vector<BYTE> out(header + row_bytes * kHeight, 0);
    BITMAPINFOHEADER info{};
    info.biSize = 40;
    info.biWidth = kWidth;
    info.biHeight = top_down ? -kHeight : kHeight;
    info.biPlanes = 1;
    info.biBitCount = WORD(bits);
    info.biCompression = format.compression;
    std::memcpy(out.data(), &info, sizeof info);
    if (bitfields)
        for (int i = 0; i < 3; ++i)
            Put32(out, 40 + 4 * std::size_t(i), format.masks[i], 4);
    // Stops at the shorter of the two: a 1-bit table takes two of the six colours, and a format
    // without a table takes none. Entries are stored blue, green, red, and the fourth byte stays
    // 0.
    for (std::size_t i = 0; i < std::size(kColours) && i < table; ++i) {
        const std::size_t at = header - table * 4 + 4 * i;
        out[at] = GetBValue(kColours[i]);
        out[at + 1] = GetGValue(kColours[i]);
        out[at + 2] = GetRValue(kColours[i]);
    }
    for (int y = 0; y < kHeight; ++y) {
        // A bottom-up bitmap stores its lowest row first, so picture row 1 goes to memory row 0.
        // The negative biHeight set above marks the other order.
        const std::size_t row = header + row_bytes * std::size_t(top_down ? y : kHeight - 1 - y);
        for (int x = 0; x < kWidth; ++x) {
            const int index = bits == 1 ? kMonoPicture[y][x] : kPicture[y][x];
            const COLORREF c = kColours[index];
            const BYTE r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            if (bits <= 8) {
                const int per_byte = 8 / bits;
                // The leftmost pixel takes the highest bits of its byte. At 4 bits, x = 0 is
                // shifted by 4, x = 1 by 0, and x = 2 by 4 again in the next byte. The pixels are
                // or-ed together, which relies on the buffer starting as zeros.
                const int shift = 8 - bits * (x % per_byte + 1);
                out[row + std::size_t(x / per_byte)] |= BYTE(index << shift);
            } else if (bits == 24) {
                Put32(out, row + 3 * std::size_t(x), DWORD(b) | DWORD(g) << 8 | DWORD(r) << 16, 3);
            } else if (bitfields) {
                // This branch has to come before the one for 16 bits, which would otherwise write
                // 5-6-5 pixels in the 5-5-5 layout. Red, green and blue go wherever the masks put
                // them.
                const DWORD value =
                    Pack(format.masks[0], r) | Pack(format.masks[1], g) | Pack(format.masks[2], b);
                Put32(out, row + std::size_t(x * bits / 8), value, bits / 8);
            } else if (bits == 16) {
                Put32(out, row + 2 * std::size_t(x),
                      Pack(0x7C00, r) | Pack(0x03E0, g) | Pack(0x001F, b), 2);
            } else {
                // The fourth byte is not part of the colour.
                Put32(out, row + 4 * std::size_t(x),
                      DWORD(b) | DWORD(g) << 8 | DWORD(r) << 16 | 0xAB000000u, 4);
            }
        }
    }
    return out;
}

const BITMAPINFO* InfoOf(const std::vector<BYTE>& packed) {
    return reinterpret_cast<const BITMAPINFO*>(packed.data());
}

// Takes the row bytes from the total, so it holds just for blocks that PackedPicture made at
// kWidth by kHeight. At 4 bits the block has 40 + 64 + 8 = 112 bytes, and 112 - 8 leaves 104 for
// header and table.
std::size_t HeaderSize(const std::vector<BYTE>& packed) {
    const std::size_t rows =
        std::size_t((kWidth * InfoOf(packed)->bmiHeader.biBitCount + 31) / 32 * 4 * kHeight);
    return packed.size() - rows;
}

void Clear(const MemoryDc& dc, int width, int height, COLORREF colour) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(dc.Dc(), x, y, colour);
}

std::string Describe(const Format& format, bool top_down) {
    return std::to_string(format.bit_count) + (format.compression == BI_BITFIELDS ? "f" : "") +
           (top_down ? " top-down" : " bottom-up");
}

TEST(StretchDIBits, EveryFormatDrawsThePictureUprightInBothRowOrders) {
    for (const bool fast : {false, true}) {
        const FastPaths paths(fast);
        for (const Format& format : kFormats) {
            for (const bool top_down : {false, true}) {
                const std::vector<BYTE> packed = PackedPicture(format, top_down);
                const BYTE* bits = packed.data() + HeaderSize(packed);
                // As it is, and doubled.
                for (const int scale : {1, 2}) {
                    MemoryDc dc(Kind::Colour, kWidth * 2, kHeight * 2);
                    // The result counts source rows, not destination rows, so it is kHeight at
                    // scale 2 as well.
                    EXPECT_EQ(
                        StretchDIBits(dc.Dc(), 0, 0, kWidth * scale, kHeight * scale, 0, 0, kWidth,
                                      kHeight, bits, InfoOf(packed), DIB_RGB_COLORS, SRCCOPY),
                        kHeight)
                        << Describe(format, top_down);
                    for (int y = 0; y < kHeight * scale; ++y)
                        for (int x = 0; x < kWidth * scale; ++x)
                            EXPECT_EQ(GetPixel(dc.Dc(), x, y),
                                      Expected(format, x / scale, y / scale))
                                << Describe(format, top_down) << " fast " << fast << " scale "
                                << scale << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(StretchDIBits, SourceRowsOfABottomUpBitmapCountFromTheBottom) {
    struct Case {
        bool top_down;
        int sy;
        int picture_row;  // the row of the picture drawn
    };
    // Source row 0 of a bottom-up bitmap is the first row in memory, the bottom of the picture, so
    // sy 0 draws picture row 1. In a top-down bitmap sy and the picture row agree.
    const Case cases[] = {{false, 0, 1}, {false, 1, 0}, {true, 0, 0}, {true, 1, 1}};
    for (const Case& c : cases) {
        const std::vector<BYTE> packed = PackedPicture(kFormats[5], c.top_down);
        MemoryDc dc(Kind::Colour, kWidth, 1);
        EXPECT_EQ(StretchDIBits(dc.Dc(), 0, 0, kWidth, 1, 0, c.sy, kWidth, 1,
                                packed.data() + HeaderSize(packed), InfoOf(packed), DIB_RGB_COLORS,
                                SRCCOPY),
                  1);
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(GetPixel(dc.Dc(), x, 0), kColours[kPicture[c.picture_row][x]])
                << "top-down " << c.top_down << " sy " << c.sy << " x " << x;
    }
}

TEST(StretchDIBits, ChannelsNarrowerOrWiderThanEightBitsScaleToThem) {
    // 16 bits 5-5-5: red 16 of 31, green 31, blue 1. 32 bits with 10-bit
    // channels: red 0x200 of 0x3FF, green 0x3FF, blue 0x004.
    struct Case {
        WORD bit_count;
        DWORD compression;
        DWORD masks[3];
        DWORD pixel;
        COLORREF expected;
    };
    // The results are those of scaling by 255 over the channel's largest value and rounding to the
    // nearest. 16 * 255 / 31 = 131.6 gives 132 and 1 * 255 / 31 = 8.2 gives 8; at ten bits, 512 *
    // 255 / 1023 = 127.6 gives 128 and 4 * 255 / 1023 = 0.997 gives 1.
    const Case cases[] = {
        {16, BI_RGB, {}, 16 << 10 | 31 << 5 | 1, RGB(132, 255, 8)},
        {32,
         BI_BITFIELDS,
         {0x3FF00000, 0x000FFC00, 0x000003FF},
         0x200u << 20 | 0x3FFu << 10 | 4,
         RGB(128, 255, 1)},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> info(52, 0);
        BITMAPINFOHEADER header{40, 1, 1, 1, c.bit_count, c.compression, 0, 0, 0, 0, 0};
        std::memcpy(info.data(), &header, sizeof header);
        std::memcpy(info.data() + 40, c.masks, sizeof c.masks);
        // One pixel still takes a row of four bytes, so a DWORD holds the row at both depths; the
        // 16-bit pixel lies in its low two bytes.
        const DWORD bits = c.pixel;
        MemoryDc dc(Kind::Colour, 1, 1);
        ASSERT_EQ(StretchDIBits(dc.Dc(), 0, 0, 1, 1, 0, 0, 1, 1, &bits,
                                reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS,
                                SRCCOPY),
                  1);
        EXPECT_EQ(GetPixel(dc.Dc(), 0, 0), c.expected) << c.bit_count;
    }
}

TEST(StretchDIBits, ColourTableIndicesPastTheTableDrawBlack) {
    // Eight bits with a table of two entries (biClrUsed), pixels 0, 1 and 7;
    // then the same through the context's palette, which has three entries.
    struct Case {
        UINT usage;
        COLORREF expected[3];
    };
    // With DIB_RGB_COLORS pixels 0 and 1 find the two table entries and 7 lies past them. With
    // DIB_PAL_COLORS the table holds palette indices: pixel 0 leads to entry 2, RGB(30, 20, 10),
    // pixel 1 to entry 9, which a palette of three lacks, and pixel 7 again lies past the table.
    const Case cases[] = {
        {DIB_RGB_COLORS, {RGB(1, 2, 3), RGB(4, 5, 6), RGB(0, 0, 0)}},
        {DIB_PAL_COLORS, {RGB(30, 20, 10), RGB(0, 0, 0), RGB(0, 0, 0)}},
    };
    // LOGPALETTE declares room for one entry, so the other two must follow it directly in memory.
    // CreatePalette is given the head and reads on into more, as the count of 3 tells it to.
    struct {
        LOGPALETTE head;
        PALETTEENTRY more[2];
    } logical{{0x300, 3, {{10, 20, 30, 0}}}, {{40, 50, 60, 0}, {30, 20, 10, 0}}};
    const HPALETTE palette = CreatePalette(&logical.head);
    ASSERT_NE(palette, 0);
    for (const Case& c : cases) {
        std::vector<BYTE> info(48, 0);
        BITMAPINFOHEADER header{40, 3, 1, 1, 8, BI_RGB, 0, 0, 0, 2, 0};
        std::memcpy(info.data(), &header, sizeof header);
        if (c.usage == DIB_RGB_COLORS) {
            const BYTE table[8] = {3, 2, 1, 0, 6, 5, 4, 0};
            std::memcpy(info.data() + 40, table, sizeof table);
        } else {
            const WORD table[2] = {2, 9};  // the third palette entry, and none
            std::memcpy(info.data() + 40, table, sizeof table);
        }
        const BYTE bits[4] = {0, 1, 7, 0};
        MemoryDc dc(Kind::Colour, 3, 1);
        const HPALETTE previous = SelectPalette(dc.Dc(), palette, FALSE);
        ASSERT_EQ(StretchDIBits(dc.Dc(), 0, 0, 3, 1, 0, 0, 3, 1, bits,
                                reinterpret_cast<const BITMAPINFO*>(info.data()), c.usage, SRCCOPY),
                  1);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(GetPixel(dc.Dc(), x, 0), c.expected[x]) << "usage " << c.usage << " x " << x;
        // The old palette goes back before the context is gone, so that nothing holds the new one
        // when DeleteObject is called at the end.
        SelectPalette(dc.Dc(), previous, FALSE);
    }
    EXPECT_TRUE(DeleteObject(palette));
}

TEST(StretchDIBits, MonochromeDestinationsTakeWhiteForBrightColours) {
    const std::vector<BYTE> packed = PackedPicture(kFormats[5], false);
    MemoryDc dc(Kind::Mono, kWidth, kHeight);
    ASSERT_EQ(
        StretchDIBits(dc.Dc(), 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight,
                      packed.data() + HeaderSize(packed), InfoOf(packed), DIB_RGB_COLORS, SRCCOPY),
        kHeight);
    // Only white and yellow are at least half as bright as white.
    const COLORREF white = RGB(255, 255, 255);
    // The expected values fit an unweighted sum of the channels: white has 765, yellow 510, and
    // red, green and blue 255 apiece. Weighting green by the usual 0.587 would put it above half
    // and turn it white.
    const COLORREF expected[kHeight][kWidth] = {{0, 0, 0}, {white, 0, white}};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(GetPixel(dc.Dc(), x, y), expected[y][x]) << x << "," << y;
}

TEST(StretchDIBits, BadHeadersDrawNothing) {
    struct Case {
        const char* what;
        // Changes the otherwise good 1 x 1 header or masks before they are copied into the block.
        // The masks count only under BI_BITFIELDS, so the cases that spoil a mask also set that
        // compression.
        void (*spoil)(BITMAPINFOHEADER&, DWORD* masks);
        UINT usage = DIB_RGB_COLORS;
    };
    const Case cases[] = {
        {"short header", [](BITMAPINFOHEADER& h, DWORD*) { h.biSize = 39; }},
        {"wild header size", [](BITMAPINFOHEADER& h, DWORD*) { h.biSize = 0x7FFFFFFF; }},
        {"two bits", [](BITMAPINFOHEADER& h, DWORD*) { h.biBitCount = 2; }},
        {"no bits", [](BITMAPINFOHEADER& h, DWORD*) { h.biBitCount = 0; }},
        {"zero width", [](BITMAPINFOHEADER& h, DWORD*) { h.biWidth = 0; }},
        {"negative width", [](BITMAPINFOHEADER& h, DWORD*) { h.biWidth = -3; }},
        {"zero height", [](BITMAPINFOHEADER& h, DWORD*) { h.biHeight = 0; }},
        {"least height", [](BITMAPINFOHEADER& h, DWORD*) { h.biHeight = INT_MIN; }},
        {"rows past 4 GiB",
         [](BITMAPINFOHEADER& h, DWORD*) {
             // At 32 bits one such row already takes 2^33 - 4 bytes, so sizes worked out in 32
             // bits would wrap to something small and seem to fit.
             h.biWidth = 0x7FFFFFFF;
             h.biHeight = 0x7FFFFFFF;
         }},
        {"run-length", [](BITMAPINFOHEADER& h, DWORD*) { h.biCompression = 1; }},
        {"bit fields at 24",
         [](BITMAPINFOHEADER& h, DWORD*) {
             h.biBitCount = 24;
             h.biCompression = BI_BITFIELDS;
         }},
        {"split mask",
         [](BITMAPINFOHEADER& h, DWORD* m) {
             h.biCompression = BI_BITFIELDS;
             // Bits 12 to 15 and 20 to 23 with a gap between them; the bits of a channel must be
             // adjacent.
             m[0] = 0x00F0F000;
         }},
        {"overlapping masks",
         [](BITMAPINFOHEADER& h, DWORD* m) {
             h.biCompression = BI_BITFIELDS;
             // Green now also covers bits 16 to 23, which the red mask 0xFF0000 already holds.
             m[1] = 0x00FFFF00;
         }},
        {"empty mask",
         [](BITMAPINFOHEADER& h, DWORD* m) {
             h.biCompression = BI_BITFIELDS;
             m[2] = 0;
         }},
        {"mask past 16 bits",
         [](BITMAPINFOHEADER& h, DWORD* m) {
             h.biBitCount = 16;
             h.biCompression = BI_BITFIELDS;
             m[0] = 0x1F0000;
         }},
        {"unknown usage", [](BITMAPINFOHEADER&, DWORD*) {}, 2},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> info(52, 0);
        BITMAPINFOHEADER header{40, 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        DWORD masks[3] = {0xFF0000, 0xFF00, 0xFF};
        c.spoil(header, masks);
        std::memcpy(info.data(), &header, sizeof header);
        std::memcpy(info.data() + 40, masks, sizeof masks);
        // The pixels are white and the new surface is black, so drawing through a bad header would
        // show in the GetPixel check that follows both calls.
        const DWORD bits[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
        MemoryDc dc(Kind::Colour, 1, 1);
        EXPECT_EQ(StretchDIBits(dc.Dc(), 0, 0, 1, 1, 0, 0, 1, 1, bits,
                                reinterpret_cast<const BITMAPINFO*>(info.data()), c.usage, SRCCOPY),
                  0)
            << c.what;
        EXPECT_EQ(win16::gdi::StretchPackedDib(dc.Dc(), 0, 0, 1, 1, 0, 0, 1, 1, info.data(),
                                               info.size(), c.usage, SRCCOPY),
                  0)
            << c.what;
        EXPECT_EQ(GetPixel(dc.Dc(), 0, 0), RGB(0, 0, 0)) << c.what;
    }
    const DWORD pixel = 0;
    MemoryDc dc(Kind::Colour, 1, 1);
    const std::vector<BYTE> packed = PackedPicture(kFormats[6], false);
    EXPECT_EQ(
        StretchDIBits(0, 0, 0, 1, 1, 0, 0, 1, 1, &pixel, InfoOf(packed), DIB_RGB_COLORS, SRCCOPY),
        0);
    EXPECT_EQ(StretchDIBits(dc.Dc(), 0, 0, 1, 1, 0, 0, 1, 1, nullptr, InfoOf(packed),
                            DIB_RGB_COLORS, SRCCOPY),
              0);
    EXPECT_EQ(
        StretchDIBits(dc.Dc(), 0, 0, 1, 1, 0, 0, 1, 1, &pixel, nullptr, DIB_RGB_COLORS, SRCCOPY),
        0);
}

TEST(StretchDIBits, CheckedEntriesRefuseBitmapsThatDoNotFit) {
    for (const Format& format : kFormats) {
        const std::vector<BYTE> packed = PackedPicture(format, false);
        const std::size_t header = HeaderSize(packed);
        const std::size_t rows = packed.size() - header;
        MemoryDc dc(Kind::Colour, kWidth, kHeight);
        const std::string what = Describe(format, false);
        // The whole block, one byte short, and a table cut off.
        EXPECT_EQ(
            win16::gdi::StretchPackedDib(dc.Dc(), 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight,
                                         packed.data(), packed.size(), DIB_RGB_COLORS, SRCCOPY),
            kHeight)
            << what;
        // Pixel (2, 1) is yellow in the full picture and red in the monochrome one, so it is black
        // in no format. It therefore tells a drawn picture from a cleared surface.
        EXPECT_EQ(GetPixel(dc.Dc(), 2, 1), Expected(format, 2, 1)) << what;
        // Wipes the good drawing, so that the black pixel checked after the four refused calls
        // proves that none of them drew there.
        Clear(dc, kWidth, kHeight, RGB(0, 0, 0));
        EXPECT_EQ(
            win16::gdi::StretchPackedDib(dc.Dc(), 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight,
                                         packed.data(), packed.size() - 1, DIB_RGB_COLORS, SRCCOPY),
            0)
            << what;
        // What is cut depends on the format: at 8 bits the last byte of the table, with bit fields
        // the last byte of the masks, and at 24 bits the 40-byte header itself, now 39 bytes long.
        EXPECT_EQ(
            win16::gdi::StretchPackedDib(dc.Dc(), 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight,
                                         packed.data(), header - 1, DIB_RGB_COLORS, SRCCOPY),
            0)
            << what;
        EXPECT_EQ(win16::gdi::StretchDIBitsChecked(dc.Dc(), 0, 0, kWidth, kHeight, 0, 0, kWidth,
                                                   kHeight, packed.data() + header, rows - 1,
                                                   packed.data(), header, DIB_RGB_COLORS, SRCCOPY),
                  0)
            << what;
        EXPECT_EQ(win16::gdi::StretchDIBitsChecked(
                      dc.Dc(), 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, packed.data() + header,
                      rows, packed.data(), header - 1, DIB_RGB_COLORS, SRCCOPY),
                  0)
            << what;
        EXPECT_EQ(GetPixel(dc.Dc(), 2, 1), RGB(0, 0, 0)) << what;
        EXPECT_EQ(win16::gdi::StretchDIBitsChecked(dc.Dc(), 0, 0, kWidth, kHeight, 0, 0, kWidth,
                                                   kHeight, packed.data() + header, rows,
                                                   packed.data(), header, DIB_RGB_COLORS, SRCCOPY),
                  kHeight)
            << what;
        EXPECT_EQ(GetPixel(dc.Dc(), 2, 1), Expected(format, 2, 1)) << what;
    }
}

// Blocks from outside, spoilt at random in their first 64 bytes and cut at a
// random length, each in a buffer of exactly that size so a read past it is
// caught by the sanitizer build. They draw whole or not at all.
TEST(StretchDIBits, SpoiltPackedBlocksNeverReadPastThemselves) {
    std::mt19937 random(3);
    for (int iteration = 0; iteration < 3000; ++iteration) {
        std::vector<BYTE> packed = PackedPicture(kFormats[random() % std::size(kFormats)], false);
        const int spoils = int(random() % 4);
        // The first 64 bytes hold the header, the masks and the start of the table, where a
        // changed byte alters how the rest is read. The limit by size is needed, as the 1-bit and
        // plain 16-bit blocks have just 56 bytes.
        for (int i = 0; i < spoils; ++i)
            packed[random() % std::min<std::size_t>(packed.size(), 64)] = BYTE(random());
        // Three blocks in four keep their full length; the others are cut anywhere from 0 bytes to
        // the whole.
        const std::size_t size = random() % 4 ? packed.size() : random() % (packed.size() + 1);
        std::unique_ptr<BYTE[]> block(new BYTE[size == 0 ? 1 : size]);
        std::memcpy(block.get(), packed.data(), size);
        MemoryDc dc(Kind::Colour, 4, 3);
        const int drawn = win16::gdi::StretchPackedDib(dc.Dc(), 0, 0, 4, 3, 0, 0, 3, 2, block.get(),
                                                       size, DIB_RGB_COLORS, SRCCOPY);
        // Two is the height of the source rectangle asked for, whatever a spoilt header says of
        // the bitmap's own height. A partial count such as 1 would mean that drawing stopped
        // halfway.
        EXPECT_TRUE(drawn == 0 || drawn == 2) << "iteration " << iteration;
    }
}

// The mapped and copying paths against the per-pixel reference, on random
// bits in every format: any scale, mirrored, clipped, any operation.
TEST(StretchDIBits, FastPathsMatchTheReference) {
    std::mt19937 random(5);
    const DWORD rops[] = {SRCCOPY, SRCCOPY, SRCCOPY, SRCPAINT, SRCINVERT, PATCOPY, DSTINVERT};
    for (int iteration = 0; iteration < 1000; ++iteration) {
        const Format& format = kFormats[random() % std::size(kFormats)];
        const int width = int(random() % 12) + 1, height = int(random() % 12) + 1;
        const bool top_down = random() % 2;
        const std::size_t row_bytes = std::size_t((width * format.bit_count + 31) / 32 * 4);
        // Room for the largest needs together: 40 bytes of header, 12 of masks and a table of 256
        // entries. An 8-bit table starts right after the header and ends at byte 1064 of these
        // 1076.
        std::vector<BYTE> info(40 + 12 + 256 * 4);
        BITMAPINFOHEADER header{40,
                                width,
                                top_down ? -height : height,
                                1,
                                format.bit_count,
                                format.compression,
                                0,
                                0,
                                0,
                                0,
                                0};
        std::memcpy(info.data(), &header, sizeof header);
        for (std::size_t i = 52; i < info.size(); ++i)
            info[i] = BYTE(random());
        // Runs for formats without masks too and writes zeros there, so in the 1-, 4- and 8-bit
        // formats the first table entries, up to three, are black. The random filling above starts
        // at 52 because these 12 bytes are set here.
        std::memcpy(info.data() + 40, format.masks, sizeof format.masks);
        std::vector<BYTE> bits(row_bytes * std::size_t(height));
        for (BYTE& b : bits)
            b = BYTE(random());
        const Kind kind = random() % 3 ? Kind::Colour : Kind::Mono;
        const int dw = int(random() % 20) + 1, dh = int(random() % 20) + 1;
        MemoryDc reference(kind, dw, dh);
        MemoryDc fast(kind, dw, dh);
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x) {
                // Drawn once and kept, since a call of random() in each SetPixel would give the
                // two surfaces different pictures to start from.
                const COLORREF c = random() & 0xFFFFFF;
                SetPixel(reference.Dc(), x, y, c);
                SetPixel(fast.Dc(), x, y, c);
            }
        int x, y, w, h, sx, sy, sw, sh;
        RandomSide(random, dw, x, w);
        RandomSide(random, dh, y, h);
        RandomSide(random, width, sx, sw);
        RandomSide(random, height, sy, sh);
        const DWORD rop = rops[random() % std::size(rops)];
        const auto* bitmap_info = reinterpret_cast<const BITMAPINFO*>(info.data());
        int drawn_reference;
        {
            const FastPaths off(false);
            drawn_reference = StretchDIBits(reference.Dc(), x, y, w, h, sx, sy, sw, sh, bits.data(),
                                            bitmap_info, DIB_RGB_COLORS, rop);
        }
        const int drawn_fast = StretchDIBits(fast.Dc(), x, y, w, h, sx, sy, sw, sh, bits.data(),
                                             bitmap_info, DIB_RGB_COLORS, rop);
        // The two paths must agree on the returned row count as well as on the pixels.
        EXPECT_EQ(drawn_reference, drawn_fast);
        ASSERT_EQ(BytesOf(reference), BytesOf(fast))
            << "iteration " << iteration << " " << Describe(format, top_down) << " " << x << ","
            << y << " " << w << "x" << h << " from " << sx << "," << sy << " " << sw << "x" << sh;
    }
}

}  // namespace
