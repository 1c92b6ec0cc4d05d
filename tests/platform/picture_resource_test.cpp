/*
 * Loads bitmap resources as a palette and as a 32-bit bitmap and checks both against the raw bytes
 * of the resource. The fixture registers two bitmaps under one module number: the real title
 * picture and a copy cut off early in its rows. The first test loads the palette, hands it to the
 * bitmap loader and then works out each expected pixel from the stored index and the palette
 * entry. The second goes through the requests that must be refused and checks that they leave no
 * handle behind.
 */
#include "platform/picture_resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "resources/image_resources.h"
#include "win16/gdi/bitmap.h"
#include "win16/gdi/dib.h"
#include "win16/gdi/objects.h"
#include "win16/gdi/palette.h"
#include "win16/user/image_resources.h"

namespace {

constexpr HINSTANCE kModule = 0x7E11;
constexpr WORD kTitle = resources::IDB_TITLE_PICTURE;
constexpr WORD kShort = 900;  // a header promising more rows than it brings

// The header and colour table take 40 + 256 * 4 = 1064 bytes, so 2000 bytes leave 936 for the
// rows: three full rows of 300 and a bit, where the header promises 140. The vector is static
// because the returned span only points into it.
std::span<const BYTE> ShortBitmap() {
    static const std::vector<BYTE> bytes = [] {
        std::span<const BYTE> title = resources::BitmapResources()[0].load();
        return std::vector<BYTE>(title.begin(), title.begin() + 2000);
    }();
    return bytes;
}

class PictureResourceTest : public ::testing::Test {
protected:
    PictureResourceTest() {
        // Entry 0 has to be the bitmap numbered kTitle, since the test compares what kTitle loads
        // with the bytes of entry 0.
        const BitmapResource bitmaps[] = {resources::BitmapResources()[0], {kShort, ShortBitmap}};
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(RegisterBitmapResources(kModule, bitmaps));
    }
};

TEST_F(PictureResourceTest, TheTitlePictureComesWithItsOwnPaletteAndColours) {
    HPALETTE stored = 0;
    const HPALETTE palette = PxLoadPicturePalette(kModule, kTitle, &stored);
    ASSERT_NE(palette, 0);
    EXPECT_EQ(stored, palette);
    // Asking for zero entries with no buffer returns the palette's size.
    ASSERT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 256);
    PALETTEENTRY entries[256];
    ASSERT_EQ(GetPaletteEntries(palette, 0, 256, entries), 256);

    const HBITMAP bitmap = PxLoadPictureBitmap(kModule, kTitle, palette);
    ASSERT_NE(bitmap, 0);
    BITMAP info{};
    ASSERT_EQ(GetObject(bitmap, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 298);
    EXPECT_EQ(info.bmHeight, 140);

    // Every pixel is its index's palette colour, top row first.
    const auto dib = resources::BitmapResources()[0].load();
    const std::size_t header = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
    // The row length comes from bmWidthBytes, so any padding at the end of a row is read as well
    // but stays out of the comparison below.
    std::vector<std::uint32_t> pixels(std::size_t(info.bmWidthBytes / 4) * 140);
    ASSERT_EQ(GetBitmapBits(bitmap, LONG(pixels.size() * 4), pixels.data()),
              LONG(pixels.size() * 4));
    int wrong = 0;
    for (int y = 0; y < 140; ++y) {
        for (int x = 0; x < 298; ++x) {
            // The resource stores its bottom row first and pads 298 index bytes to 300, a multiple
            // of four. The top row, y = 0, is therefore stored row 139 and starts at 1064 + 139 *
            // 300 = 42764.
            const BYTE index = dib[header + std::size_t(139 - y) * 300 + std::size_t(x)];
            const PALETTEENTRY& e = entries[index];
            // Bitmap pixels hold red in the high byte and blue in the low one, the reverse of a
            // COLORREF.
            const std::uint32_t want =
                (std::uint32_t(e.peRed) << 16) | (std::uint32_t(e.peGreen) << 8) | e.peBlue;
            // Mismatches are summed so that a bad load reports one number instead of up to 41720
            // failures.
            wrong += pixels[std::size_t(y) * std::size_t(info.bmWidthBytes / 4) + std::size_t(x)] !=
                     want;
        }
    }
    EXPECT_EQ(wrong, 0);

    // Without a palette the bitmap's own table gives the same picture.
    const HBITMAP own = PxLoadPictureBitmap(kModule, kTitle, 0);
    ASSERT_NE(own, 0);
    std::vector<std::uint32_t> again(pixels.size());
    GetBitmapBits(own, LONG(again.size() * 4), again.data());
    EXPECT_EQ(again, pixels);
    EXPECT_TRUE(DeleteObject(own));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(palette));
}

TEST_F(PictureResourceTest, WhatIsNoUsableBitmapGivesNothing) {
    const struct {
        const char* what;
        HINSTANCE module;
        WORD id;
    } cases[] = {
        {"another module", 0x7E12, kTitle},
        {"an unknown number", kModule, 702},
        {"rows cut short", kModule, kShort},
    };
    for (const auto& c : cases) {
        // Starts as a non-zero value so that the check below proves a failed load clears it.
        HPALETTE stored = 0x1234;
        EXPECT_EQ(PxLoadPicturePalette(c.module, c.id, &stored), 0) << c.what;
        EXPECT_EQ(stored, 0) << c.what;
        EXPECT_EQ(PxLoadPictureBitmap(c.module, c.id, 0), 0) << c.what;
    }
    EXPECT_EQ(PxLoadPicturePalette(kModule, 702, nullptr), 0);
    // A palette handle that names no palette is refused, not used.
    EXPECT_EQ(PxLoadPictureBitmap(kModule, kTitle, 0x7777), 0);
}

}  // namespace
