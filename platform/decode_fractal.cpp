#include <QImage>
#include <cstring>

#include "platform/companion.h"
#include "platform/picture_palette.h"
#include "platform/picture_reader.h"
#include "win16/gdi/dib.h"
#include "win16/gdi/objects.h"
#include "win16/kernel/global_memory.h"

namespace {

// A movable block with a top-down 32-bit packed DIB of image, or 0.
HGLOBAL PackedDib(const QImage& image) {
    const std::size_t row_bytes = std::size_t(image.width()) * 4;
    const std::size_t bytes = sizeof(BITMAPINFOHEADER) + row_bytes * std::size_t(image.height());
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
                                  .biBitCount = 32,
                                  .biCompression = BI_RGB,
                                  .biSizeImage = DWORD(row_bytes * std::size_t(image.height())),
                                  .biXPelsPerMeter = 0,
                                  .biYPelsPerMeter = 0,
                                  .biClrUsed = 0,
                                  .biClrImportant = 0};
    std::memcpy(base, &header, sizeof header);
    std::uint8_t* bits = base + sizeof header;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(bits + row_bytes * std::size_t(y), image.constScanLine(y), row_bytes);
    GlobalUnlock(block);
    return block;
}

}  // namespace

HGLOBAL PxDecodeFractal(LPCSTR path, HPALETTE* palette, DWORD /*reserved*/) {
    QImage image = platform::ReadPictureFile(path);
    if (image.isNull())
        return 0;
    const HPALETTE picture_palette = platform::PaletteOfImage(image);
    image.convertTo(QImage::Format_RGB32);
    const HGLOBAL block = image.isNull() ? 0 : PackedDib(image);
    if (block == 0 || palette == nullptr) {
        if (picture_palette != 0)
            DeleteObject(picture_palette);
    } else {
        *palette = picture_palette;
    }
    return block;
}
