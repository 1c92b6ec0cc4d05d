#include "host/export_y4m.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<std::uint8_t> Encode(const std::vector<std::uint32_t>& pixels, int width, int height) {
    std::vector<std::uint8_t> bytes(pixels.size() * 4);
    std::memcpy(bytes.data(), pixels.data(), bytes.size());
    std::vector<std::uint8_t> out;
    host::EncodeY4mFrame(bytes, width, height, 4 * std::size_t(width), out);
    EXPECT_EQ(out.size(), host::Y4mFrameBytes(width, height));
    EXPECT_EQ(std::string(out.begin(), out.begin() + 6), "FRAME\n");
    return out;
}

// BT.601 at limited range: the ends of each axis and the primaries.
TEST(ExportY4m, ConvertsColoursToLimitedRangeBt601) {
    struct Case {
        std::uint32_t pixel;
        int y, cb, cr;
    };
    const Case cases[] = {
        {0x000000, 16, 128, 128}, {0xFFFFFF, 235, 128, 128}, {0xFF0000, 81, 90, 240},
        {0x00FF00, 145, 54, 34},  {0x0000FF, 41, 240, 110},  {0x808080, 126, 128, 128},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> out = Encode({c.pixel, c.pixel, c.pixel, c.pixel}, 2, 2);
        const std::vector<std::uint8_t> planes(out.begin() + 6, out.end());
        EXPECT_EQ(planes, (std::vector<std::uint8_t>{std::uint8_t(c.y), std::uint8_t(c.y),
                                                     std::uint8_t(c.y), std::uint8_t(c.y),
                                                     std::uint8_t(c.cb), std::uint8_t(c.cr)}))
            << std::hex << c.pixel;
    }
}

// Chroma is each 2x2 block's mean; on an odd size the last column and row
// stand for the missing ones.
TEST(ExportY4m, AveragesChromaOverBlocksAndRepeatsTheOddEdge) {
    const std::uint32_t red = 0xFF0000, blue = 0x0000FF;
    const std::vector<std::uint8_t> out =
        Encode({red, blue, red, blue, red, blue, red, blue, red}, 3, 3);
    ASSERT_EQ(out.size(), 6u + 9 + 2 * 4);
    const std::uint8_t* cb = out.data() + 6 + 9;
    const std::uint8_t* cr = cb + 4;
    // Half red, half blue; red alone on the right column, its block two red
    // pixels repeated; the bottom row's blocks repeat that row.
    const std::vector<std::uint8_t> got_cb(cb, cb + 4), got_cr(cr, cr + 4);
    EXPECT_EQ(got_cb, (std::vector<std::uint8_t>{165, 165, 165, 90}));
    EXPECT_EQ(got_cr, (std::vector<std::uint8_t>{175, 175, 175, 240}));
    EXPECT_EQ(host::Y4mHeader(3, 3), "YUV4MPEG2 W3 H3 F20:1 Ip A1:1 C420jpeg\n");
}

}  // namespace
