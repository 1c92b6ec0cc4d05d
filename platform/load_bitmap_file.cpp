#include <QImage>

#include "platform/companion.h"
#include "platform/picture_palette.h"
#include "platform/picture_reader.h"
#include "win16/gdi/bitmap_import.h"
#include "win16/gdi/objects.h"

HBITMAP PxLoadBitmapFile(LPCSTR path, HPALETTE* palette) {
    QImage image = platform::ReadPictureFile(path);
    if (image.isNull())
        return 0;
    const HPALETTE picture_palette = platform::PaletteOfImage(image);
    image.convertTo(QImage::Format_RGB32);
    if (image.isNull()) {
        if (picture_palette != 0)
            DeleteObject(picture_palette);
        return 0;
    }
    const HBITMAP bitmap = win16::gdi::CreateBitmapFromPixels(
        image.width(), image.height(), reinterpret_cast<const std::uint32_t*>(image.constBits()),
        std::size_t(image.bytesPerLine()) / 4);
    if (bitmap == 0) {
        if (picture_palette != 0)
            DeleteObject(picture_palette);
        return 0;
    }
    if (palette != nullptr)
        *palette = picture_palette;
    else if (picture_palette != 0)
        DeleteObject(picture_palette);
    return bitmap;
}
