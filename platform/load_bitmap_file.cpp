#include <QImage>
#include <cstdint>
#include <utility>

#include "platform/companion.h"
#include "platform/picture_palette.h"
#include "platform/picture_reader.h"
#include "win16/gdi/bitmap_import.h"
#include "win16/gdi/object_calls.h"

namespace {

// A bitmap made ready before decoding, so the JPEG reader can write its rows
// straight into it rather than into an image that is copied afterwards. Only
// a decode on this thread is offered it: the bitmap is this thread's object.
class PreparedBitmap {
public:
    PreparedBitmap() = default;
    PreparedBitmap(const PreparedBitmap&) = delete;
    PreparedBitmap& operator=(const PreparedBitmap&) = delete;
    ~PreparedBitmap() {
        if (bitmap_ != 0)
            DeleteObject(bitmap_);
    }

    QImage Target(QSize size) {
        if (bitmap_ != 0 || size.isEmpty())
            return {};
        bitmap_ = win16::gdi::CreateBitmapForImport(size.width(), size.height(), pixels_, stride_);
        if (bitmap_ == 0)
            return {};
        size_ = size;
        return QImage(reinterpret_cast<uchar*>(pixels_), size.width(), size.height(),
                      qsizetype(stride_ * 4), QImage::Format_RGB32);
    }

    // The bitmap when image is the one Target made and the reader filled;
    // 0 otherwise.
    HBITMAP Take(const QImage& image, bool top_bytes_clear) {
        if (bitmap_ == 0 || image.constBits() != reinterpret_cast<const uchar*>(pixels_) ||
            image.size() != size_ || image.format() != QImage::Format_RGB32)
            return 0;
        if (!top_bytes_clear)
            win16::gdi::FinishBitmapImport(bitmap_);
        return std::exchange(bitmap_, HBITMAP(0));
    }

private:
    HBITMAP bitmap_ = 0;
    std::uint32_t* pixels_ = nullptr;
    std::size_t stride_ = 0;
    QSize size_;
};

}  // namespace

HBITMAP PxLoadBitmapFile(LPCSTR path, HPALETTE* palette) {
    PreparedBitmap prepared;
    platform::Picture picture =
        platform::ReadPictureFile(path, [&prepared](QSize size) { return prepared.Target(size); });
    QImage& image = picture.image;
    if (image.isNull())
        return 0;
    HBITMAP bitmap = prepared.Take(image, picture.top_bytes_clear);
    if (bitmap == 0) {
        // In place for the 32-bit formats.
        if (image.format() != QImage::Format_RGB32)
            image.convertTo(QImage::Format_RGB32);
        if (image.isNull())
            return 0;
        bitmap = win16::gdi::CreateBitmapFromPixels(
            image.width(), image.height(),
            reinterpret_cast<const std::uint32_t*>(image.constBits()),
            std::size_t(image.bytesPerLine()) / 4);
    }
    if (bitmap != 0 && palette != nullptr)
        *palette = platform::PaletteOfColours(picture.colours);
    return bitmap;
}
