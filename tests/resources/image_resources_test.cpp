/*
 * Loads the built-in title bitmap, drag cursor and icon and checks their headers, sizes and
 * pixels. Each test first asserts that the first table entry is the one it expects and that the
 * data is long enough, and then reads into it.
 */
#include "resources/image_resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "win16/gdi/dib.h"

namespace resources {
namespace {

TEST(ImageResourcesTest, TheTitlePictureIsAnUncompressed8BitBitmapOfItsSize) {
    const auto dib = BitmapResources()[0].load();
    ASSERT_EQ(BitmapResources()[0].id, IDB_TITLE_PICTURE);
    BITMAPINFOHEADER info;
    // The copy below reads a whole header, so a shorter block has to end the test first.
    ASSERT_GE(dib.size(), sizeof info);
    std::memcpy(&info, dib.data(), sizeof info);
    EXPECT_EQ(info.biWidth, 298);
    EXPECT_EQ(info.biHeight, 140);
    EXPECT_EQ(info.biBitCount, 8);
    EXPECT_EQ(info.biCompression, BI_RGB);
    EXPECT_EQ(info.biClrUsed, 256u);
    const std::size_t header = sizeof info + 256 * sizeof(RGBQUAD);
    // Bitmap rows are padded to a multiple of 4 bytes, so 298 one-byte pixels take 300 bytes, and
    // 140 rows make 42000 bytes after the header and colour table.
    ASSERT_EQ(dib.size(), header + 300 * 140);
    // A picture, not a few flat colours: most of the table is in use.
    std::set<BYTE> used(dib.begin() + std::ptrdiff_t(header), dib.end());
    EXPECT_GT(used.size(), 200u);
}

TEST(ImageResourcesTest, TheDragCursorIsA32PixelMaskWithItsHotSpotOnThePicture) {
    ASSERT_EQ(CursorResources()[0].id, IDC_DRAG_CURSOR);
    const CursorImage& cursor = CursorResources()[0].load();
    EXPECT_EQ(cursor.width, 32);
    EXPECT_EQ(cursor.height, 32);
    EXPECT_EQ(cursor.hot_x, 0);
    EXPECT_EQ(cursor.hot_y, 0);
    ASSERT_EQ(cursor.and_mask.size(), 128u);
    ASSERT_EQ(cursor.xor_mask.size(), 128u);
    // The two masks hold one bit per pixel, leftmost pixel in the top bit: 32 x 32 / 8 = 128 bytes
    // each. Pixel 10 is bit 0x20 of byte 1. An AND bit of 0 gives black or white by the XOR bit;
    // an AND bit of 1 leaves the screen as it is or inverts it.
    int black = 0, white = 0, clear = 0, inverted = 0;
    for (std::size_t i = 0; i < 128 * 8; ++i) {
        const bool a = cursor.and_mask[i / 8] & (0x80 >> (i % 8));
        const bool x = cursor.xor_mask[i / 8] & (0x80 >> (i % 8));
        (a ? (x ? inverted : clear) : (x ? white : black))++;
    }
    EXPECT_GT(black, 50);
    EXPECT_GT(white, 50);
    EXPECT_GT(clear, 300);
    EXPECT_EQ(inverted, 0) << "black outline on white, nothing inverted";
    EXPECT_FALSE(cursor.and_mask[0] & 0x80) << "the hot spot is drawn, not transparent";
}

TEST(ImageResourcesTest, TheIconComesInTheWindowAndDesktopSizes) {
    ASSERT_STREQ(IconResources()[0].name, kIconName);
    const auto images = IconResources()[0].load();
    std::set<int> sides;
    for (const IconImage& image : images) {
        SCOPED_TRACE(image.width);
        sides.insert(image.width);
        ASSERT_EQ(image.pixels.size(), std::size_t(image.width) * std::size_t(image.width));
        const int w = image.width;
        EXPECT_EQ(image.pixels[0] >> 24, 0u) << "rounded corner";
        // The top byte is the alpha value. The centre of a 32-pixel icon is at 16 * 32 + 16 = 528
        // and has to be opaque.
        EXPECT_EQ(image.pixels[std::size_t(w / 2) * std::size_t(w) + std::size_t(w / 2)] >> 24,
                  0xFFu);
    }
    for (int side : {16, 32, 48, 256})
        EXPECT_TRUE(sides.contains(side)) << side;
}

}  // namespace
}  // namespace resources
