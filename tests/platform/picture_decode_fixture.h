/*
 * Writes scratch files and runs a path through PxLoadBitmapFile and then PxDecodeFractal, checking
 * that both give the same picture. The bitmap goes first because its pixels, stored in Decoded,
 * are the reference that the DIB is compared with afterwards. Mismatches are reported as test
 * failures here, so a caller can use the returned Decoded for its own checks. Bitmap and palettes
 * are deleted along the way, leaving the result with plain copies.
 */
#pragma once

// Shared helpers of the picture decoder tests: scratch files and one call
// that runs a path through both decoders and checks what they hand back.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/companion.h"
#include "tests/support/temp_config_home.h"
#include "win16/gdi/bitmap.h"
#include "win16/gdi/dib.h"
#include "win16/gdi/object_calls.h"
#include "win16/gdi/palette.h"
#include "win16/gdi/surface.h"
#include "win16/kernel/global_memory.h"

namespace test {

using Bytes = std::string;

inline Bytes ReadBytes(const std::string& path) {
    // A file that cannot be opened reads as empty bytes, with no failure raised here.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // ASSERT_TRUE returns only from this helper; the calling test runs on after a failed write.
    ASSERT_TRUE(out.good()) << path;
}

// The bytes of image saved by Qt in format, through a scratch file.
inline Bytes Encoded(const QImage& image, const char* format, const std::string& scratch,
                     int quality = -1) {
    // EXPECT_TRUE, since gtest's ASSERT macros need a function returning void; after a failed save
    // the function still returns whatever the scratch path holds.
    EXPECT_TRUE(image.save(QString::fromStdString(scratch), format, quality)) << format;
    return ReadBytes(scratch);
}

// What the two decoders made of one file. Both must agree on whether it is a
// picture and on its size.
struct Decoded {
    bool picture = false;
    int width = 0;
    int height = 0;
    int dib_bits = 0;                   // 8 or 32
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top row first, from the bitmap
    std::vector<PALETTEENTRY> palette;  // from PxLoadBitmapFile

    // Row-major without a bounds check: at width 4, At(1, 2) reads pixels[9].
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

inline std::vector<PALETTEENTRY> PaletteEntries(HPALETTE palette) {
    // The first call, with no buffer, only asks for the count that sizes the vector the second
    // call fills.
    std::vector<PALETTEENTRY> entries(GetPaletteEntries(palette, 0, 0, nullptr));
    GetPaletteEntries(palette, 0, UINT(entries.size()), entries.data());
    return entries;
}

// Checks the packed DIB in block against GlobalSize and returns its width,
// height and bit count; frees the block.
inline void CheckAndFreeDib(HGLOBAL block, Decoded& out, const std::string& what) {
    const DWORD size = GlobalSize(block);
    const auto* base = static_cast<const std::uint8_t*>(GlobalLock(block));
    ASSERT_NE(base, nullptr) << what;
    ASSERT_GE(size, sizeof(BITMAPINFOHEADER)) << what;
    BITMAPINFOHEADER header;
    std::memcpy(&header, base, sizeof header);
    EXPECT_EQ(header.biSize, sizeof(BITMAPINFOHEADER)) << what;
    EXPECT_EQ(header.biPlanes, 1) << what;
    EXPECT_EQ(header.biCompression, BI_RGB) << what;
    EXPECT_TRUE(header.biBitCount == 8 || header.biBitCount == 32) << what;
    EXPECT_GT(header.biWidth, 0) << what;
    EXPECT_NE(header.biHeight, 0) << what;
    // Widened to 64 bits before abs, because the most negative 32-bit height has no positive
    // 32-bit counterpart.
    const std::uint64_t rows = std::uint64_t(std::abs(std::int64_t(header.biHeight)));
    // Rows are padded to four bytes: 5 pixels at 8 bits are 40 bits, and (40 + 31) / 32 * 4 gives
    // 8 bytes.
    const std::uint64_t row_bytes =
        (std::uint64_t(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    // An 8-bit DIB must carry a full 256-entry table and a 32-bit one none. A 5 x 3 DIB at 8 bits
    // is therefore exactly 40 + 1024 + 24 = 1088 bytes.
    const std::uint64_t table = header.biBitCount == 8 ? 256 : 0;
    EXPECT_EQ(header.biClrUsed, table) << what;
    EXPECT_EQ(header.biSizeImage, row_bytes * rows) << what;
    EXPECT_EQ(std::uint64_t(size), sizeof header + table * sizeof(RGBQUAD) + row_bytes * rows)
        << what;
    out.dib_bits = header.biBitCount;
    // The DIB shows the same pixels as the bitmap.
    if (out.picture && header.biWidth == out.width && rows == std::uint64_t(out.height) &&
        size == sizeof header + table * sizeof(RGBQUAD) + row_bytes * rows) {
        // The condition above has matched the sides and the block's size, which keeps the loops
        // inside both the block and out.pixels.
        const auto* quads = base + sizeof header;
        const auto* bits = quads + table * sizeof(RGBQUAD);
        std::size_t differ = 0;
        for (int y = 0; y < out.height; ++y) {
            // A positive height means the bottom row is stored first: with 3 rows, y = 0 reads
            // stored row 2. A negative height is top-down and needs no flip.
            const std::uint8_t* row =
                bits + row_bytes * std::uint64_t(header.biHeight < 0 ? y : out.height - 1 - y);
            for (int x = 0; x < out.width; ++x) {
                // Table entries and 32-bit pixels both lie as blue, green, red and a fourth byte,
                // so one expression builds the colour from either; the fourth byte is ignored.
                const std::uint8_t* p = header.biBitCount == 8 ? quads + 4 * row[x] : row + 4 * x;
                const std::uint32_t rgb =
                    std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
                // Counted rather than checked one by one, so a wrong picture gives one failure
                // instead of thousands.
                differ += rgb != out.At(x, y);
            }
        }
        EXPECT_EQ(differ, 0u) << what << ": DIB pixels that differ from the bitmap's";
    } else if (out.picture) {
        ADD_FAILURE() << what << ": the DIB is " << header.biWidth << "x" << header.biHeight
                      << ", the bitmap " << out.width << "x" << out.height;
    }
    GlobalUnlock(block);
    // GlobalFree returns 0 on success.
    EXPECT_EQ(GlobalFree(block), 0) << what;
}

inline Decoded DecodeBoth(const std::string& path) {
    Decoded out;
    HPALETTE palette = 0;
    const HBITMAP bitmap = PxLoadBitmapFile(path.c_str(), &palette);
    if (bitmap != 0) {
        BITMAP info{};
        EXPECT_EQ(GetObject(bitmap, sizeof info, &info), int(sizeof info));
        out.picture = true;
        out.width = info.bmWidth;
        out.height = info.bmHeight;
        EXPECT_TRUE(win16::gdi::Surface::SizeAllowed(win16::gdi::PixelFormat::Xrgb32, out.width,
                                                     out.height))
            << path << " " << out.width << "x" << out.height;
        out.pixels.resize(std::size_t(out.width) * out.height);
        EXPECT_EQ(GetBitmapBits(bitmap, LONG(out.pixels.size() * 4), out.pixels.data()),
                  LONG(out.pixels.size() * 4));
        // The top byte carries no colour and is cleared so that pixels compare equal to the 24-bit
        // values built from the DIB.
        for (auto& pixel : out.pixels)
            pixel &= 0xFFFFFF;
        EXPECT_NE(DeleteObject(bitmap), 0);
    } else {
        // A failed load must not hand out a palette, which the caller would have no reason to
        // delete.
        EXPECT_EQ(palette, 0) << path;
    }
    if (palette != 0) {
        out.palette = PaletteEntries(palette);
        DeleteObject(palette);
    }
    HPALETTE dib_palette = 0;
    const HGLOBAL block = PxDecodeFractal(path.c_str(), &dib_palette, 0);
    // For a file that is no picture both must return 0, and the result keeps its defaults: no
    // picture, no pixels, empty palette.
    EXPECT_EQ(block != 0, out.picture) << "the decoders disagree on " << path;
    if (block != 0)
        CheckAndFreeDib(block, out, path);
    if (dib_palette != 0) {
        // Only the number of entries is compared between the two palettes, not their colours.
        EXPECT_EQ(PaletteEntries(dib_palette).size(), out.palette.size()) << path;
        DeleteObject(dib_palette);
    } else {
        EXPECT_TRUE(out.palette.empty()) << path;
    }
    return out;
}

// A scratch directory, removed with everything in it.
class ScratchDir {
public:
    ScratchDir() = default;
    // Only joins the name to the root; no file is created until something writes to the path.
    std::string Path(const std::string& name) const { return home_.Root() + "/" + name; }
    const std::string& Root() const { return home_.Root(); }

private:
    TempConfigHome home_;
};

}  // namespace test
