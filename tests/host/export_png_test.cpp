/*
 * Writes surfaces with WritePng and reads them back through Qt's own PNG reader, so the writer is
 * not checked against itself. The second test covers the refusals, which must return false and
 * leave no file behind.
 */
#include "host/export_png.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "tests/support/temp_config_home.h"

namespace {

TEST(ExportPng, ReadsBackAsTheSurfaceWasWritten) {
    test::TempConfigHome scratch;
    // Odd sizes and every sample changing, so a filter or row slip shows.
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{37, 5}, std::pair{300, 211}}) {
        win16::gdi::Surface surface(win16::gdi::PixelFormat::Xrgb32, width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                surface.SetPixel(x, y,
                                 std::uint32_t((x * 7 + y * 13) & 0xFF) << 16 |
                                     std::uint32_t((x * y + 3) & 0xFF) << 8 |
                                     std::uint32_t((255 - x) & 0xFF));
        }
        // The three sizes share one path, so the later writes also have to replace an existing
        // file.
        const std::string path = scratch.Root() + "/frame.png";
        ASSERT_TRUE(host::WritePng(path, surface));
        EXPECT_FALSE(std::filesystem::exists(path + ".part"));
        const QImage image(QString::fromStdString(path), "PNG");
        ASSERT_EQ(image.width(), width);
        ASSERT_EQ(image.height(), height);
        for (int y = 0; y < height; ++y) {
            // Qt gives an opaque alpha of FF in the top byte, which the surface's pixel lacks; the
            // mask leaves the three colour samples.
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, surface.Pixel(x, y)) << x << "," << y;
        }
    }
}

TEST(ExportPng, RefusesWhatCannotBeWrittenAndLeavesNothing) {
    test::TempConfigHome scratch;
    const win16::gdi::Surface colour(win16::gdi::PixelFormat::Xrgb32, 4, 4);
    EXPECT_FALSE(host::WritePng(scratch.Root() + "/missing/frame.png", colour));
    const win16::gdi::Surface mono(win16::gdi::PixelFormat::Mono1, 4, 4);
    EXPECT_FALSE(host::WritePng(scratch.Root() + "/mono.png", mono));
    // One check for both refusals: no partial file remains, and the missing directory was not
    // created.
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Root()));
}

}  // namespace
