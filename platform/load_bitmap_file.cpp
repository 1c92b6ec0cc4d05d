#include <QImage>
#include <cstdint>

#include "platform/companion.h"
#include "platform/picture_palette.h"
#include "platform/picture_reader.h"
#include "win16/gdi/bitmap_import.h"

HBITMAP PxLoadBitmapFile(LPCSTR path, HPALETTE* palette) {
    platform::Picture picture = platform::ReadPictureFile(path);
    QImage& image = picture.image;
    if (image.isNull())
        return 0;
    // In place for the 32-bit formats; the JPEG reader's own is this one.
    if (image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_RGB32);
    if (image.isNull())
        return 0;
    const HBITMAP bitmap = win16::gdi::CreateBitmapFromPixels(
        image.width(), image.height(), reinterpret_cast<const std::uint32_t*>(image.constBits()),
        std::size_t(image.bytesPerLine()) / 4);
    if (bitmap != 0 && palette != nullptr)
        *palette = platform::PaletteOfColours(picture.colours);
    return bitmap;
}
