/*
 * Checks how bitmaps are made, described and read back. Monochrome rows of several widths go in
 * through CreateBitmap and are compared both as pixels, through a memory context, and as bytes.
 * The remaining tests cover refused formats and sizes and how much GetObject writes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/win16/gdi/gdi_fixture.h"

namespace {

TEST(Bitmap, CreateBitmapRowsArePaddedTo16Bits) {
    struct Case {
        int width;
        // Width 17 needs 3 bytes, rounded up to 4; width 33 needs 5, rounded up to 6.
        int width_bytes;
    };
    const Case cases[] = {{1, 2}, {8, 2}, {16, 2}, {17, 4}, {33, 6}};
    for (const Case& c : cases) {
        constexpr int kHeight = 3;
        // Every row differs, so a wrong stride reads another row's bits.
        std::vector<BYTE> bits(std::size_t(c.width_bytes) * kHeight);
        for (std::size_t i = 0; i < bits.size(); ++i)
            bits[i] = BYTE(i * 37 + 11);
        const HBITMAP bitmap = CreateBitmap(c.width, kHeight, 1, 1, bits.data());
        ASSERT_NE(bitmap, 0) << c.width;
        BITMAP info{};
        ASSERT_EQ(GetObject(bitmap, sizeof info, &info), int(sizeof info));
        EXPECT_EQ(info.bmWidthBytes, c.width_bytes);
        EXPECT_EQ(info.bmBitsPixel, 1);

        const HDC dc = CreateCompatibleDC(0);
        const HGDIOBJ original = SelectObject(dc, bitmap);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < c.width; ++x) {
                // Bits run from the highest down: pixel 9 is in byte 1 of its row, at bit 6.
                const BYTE byte = bits[std::size_t(y * c.width_bytes + x / 8)];
                const bool white = (byte >> (7 - x % 8)) & 1;
                EXPECT_EQ(GetPixel(dc, x, y), white ? RGB(255, 255, 255) : RGB(0, 0, 0))
                    << "width " << c.width << " at " << x << "," << y;
            }
        }
        // The four extra bytes hold a marker, showing that the call stops at the bitmap's own size
        // even when offered more room.
        std::vector<BYTE> back(bits.size() + 4, 0xEE);
        EXPECT_EQ(GetBitmapBits(bitmap, LONG(back.size()), back.data()), LONG(bits.size()));
        EXPECT_TRUE(std::equal(bits.begin(), bits.end(), back.begin()));
        EXPECT_EQ(back[bits.size()], 0xEE);
        // The bitmap must leave the context before it can be deleted.
        SelectObject(dc, original);
        DeleteDC(dc);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

TEST(Bitmap, RefusesFormatsAndSizesItCannotHold) {
    struct Case {
        int width, height;
        UINT planes, bits;
    };
    const Case cases[] = {{8, 8, 2, 1}, {8, 8, 1, 8},  {8, 8, 1, 4},     {0, 8, 1, 1},
                          {8, 0, 1, 1}, {-1, 1, 1, 1}, {32768, 1, 1, 1}, {1, 40000, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(CreateBitmap(c.width, c.height, c.planes, c.bits, nullptr), 0)
            << c.width << "x" << c.height << " planes " << c.planes << " bits " << c.bits;
    // Too many bytes for one surface, though each side is allowed.
    EXPECT_EQ(CreateCompatibleBitmap(0, 32767, 32767), 0);
    // A zero side is refused for colour bitmaps too.
    EXPECT_EQ(CreateCompatibleBitmap(0, 0, 5), 0);
}

TEST(Bitmap, GetObjectCopiesNoMoreThanAsked) {
    const HBITMAP bitmap = CreateBitmap(3, 2, 1, 1, nullptr);
    // A null buffer asks for the size of the structure.
    EXPECT_EQ(GetObject(bitmap, 0, nullptr), int(sizeof(BITMAP)));
    BITMAP info{};
    info.bmWidth = 77;
    // Only the first field, bmType, fits in the bytes asked for, so the 77 in bmWidth must
    // survive.
    EXPECT_EQ(GetObject(bitmap, int(sizeof(int)), &info), int(sizeof(int)));
    EXPECT_EQ(info.bmType, 0);
    EXPECT_EQ(info.bmWidth, 77);
    // Zero bytes with a real buffer copies nothing and returns 0, unlike the null buffer above.
    EXPECT_EQ(GetObject(bitmap, 0, &info), 0);
    EXPECT_TRUE(DeleteObject(bitmap));
}

}  // namespace
