#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/companion.h"
#include "platform/picture_palette.h"
#include "platform/picture_reader.h"
#include "win16/gdi/dib.h"
#include "win16/kernel/global_memory.h"

namespace {

// A movable block with a top-down packed DIB of image, or 0. An 8-bit
// picture stays 8-bit behind a full 256-colour table, so every index byte a
// damaged file may leave names a colour; anything else becomes 32-bit. The
// rows go straight from the decoded image into the block, the one copy made.
HGLOBAL PackedDib(QImage& image) {
    const bool indexed = image.format() == QImage::Format_Indexed8;
    if (!indexed && image.format() != QImage::Format_RGB32) {
        image.convertTo(QImage::Format_RGB32);
        if (image.isNull())
            return 0;
    }
    const int bits_per_pixel = indexed ? 8 : 32;
    const std::size_t colours = indexed ? 256 : 0;
    const std::size_t width = std::size_t(image.width());
    const std::size_t height = std::size_t(image.height());
    const std::size_t row_bytes = (width * std::size_t(bits_per_pixel) + 31) / 32 * 4;
    const std::size_t table_bytes = colours * sizeof(RGBQUAD);
    const std::size_t bits_bytes = row_bytes * height;
    const std::size_t bytes = sizeof(BITMAPINFOHEADER) + table_bytes + bits_bytes;
    if (bytes > 0xFFFFFFFFu)
        return 0;
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes));
    auto* base = static_cast<std::uint8_t*>(GlobalLock(block));
    if (base == nullptr) {
        if (block != 0)
            GlobalFree(block);
        return 0;
    }
    const BITMAPINFOHEADER header{.biSize = sizeof(BITMAPINFOHEADER),
                                  .biWidth = image.width(),
                                  .biHeight = -image.height(),
                                  .biPlanes = 1,
                                  .biBitCount = WORD(bits_per_pixel),
                                  .biCompression = BI_RGB,
                                  .biSizeImage = DWORD(bits_bytes),
                                  .biXPelsPerMeter = 0,
                                  .biYPelsPerMeter = 0,
                                  .biClrUsed = DWORD(colours),
                                  .biClrImportant = 0};
    std::memcpy(base, &header, sizeof header);
    if (indexed) {
        const QList<QRgb> table = image.colorTable();
        auto* quads = reinterpret_cast<RGBQUAD*>(base + sizeof header);
        for (std::size_t i = 0; i < colours; ++i) {
            const QRgb c = i < std::size_t(table.size()) ? table[qsizetype(i)] : 0;
            quads[i] = RGBQUAD{BYTE(qBlue(c)), BYTE(qGreen(c)), BYTE(qRed(c)), 0};
        }
    }
    std::uint8_t* bits = base + sizeof header + table_bytes;
    const std::size_t used = width * std::size_t(bits_per_pixel / 8);
    if (std::size_t(image.bytesPerLine()) == row_bytes) {
        std::memcpy(bits, image.constBits(), bits_bytes);
    } else {
        for (std::size_t y = 0; y < height; ++y) {
            std::uint8_t* row = bits + row_bytes * y;
            std::memcpy(row, image.constScanLine(int(y)), used);
            std::memset(row + used, 0, row_bytes - used);
        }
    }
    GlobalUnlock(block);
    return block;
}

}  // namespace

HGLOBAL PxDecodeFractal(LPCSTR path, HPALETTE* palette, DWORD /*reserved*/) {
    platform::Picture picture = platform::ReadPictureFile(path);
    if (picture.image.isNull())
        return 0;
    const HGLOBAL block = PackedDib(picture.image);
    if (block != 0 && palette != nullptr)
        *palette = platform::PaletteOfColours(picture.colours);
    return block;
}
