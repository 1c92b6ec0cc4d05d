#include "win16/user/qt/qt_cursor.h"

#include <QBitmap>
#include <QImage>

namespace win16::user::qt {
namespace {

bool Bit(std::span<const BYTE> mask, int row_bytes, int x, int y) {
    const std::size_t at = static_cast<std::size_t>(y) * row_bytes + x / 8;
    return at < mask.size() && (mask[at] & (0x80 >> (x % 8))) != 0;
}

}  // namespace

QCursor QtCursorOf(const CursorImage& image) {
    const int row_bytes = image.width / 8;
    // Qt's bitmap cursors: colour 1 in the bitmap is black, 1 in the mask shows.
    QImage bitmap(image.width, image.height, QImage::Format_MonoLSB);
    QImage mask(image.width, image.height, QImage::Format_MonoLSB);
    bitmap.fill(0);
    mask.fill(0);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool and_bit = Bit(image.and_mask, row_bytes, x, y);
            const bool xor_bit = Bit(image.xor_mask, row_bytes, x, y);
            if (and_bit && !xor_bit)
                continue;
            mask.setPixel(x, y, 1);
            // AND 0 XOR 1 is white; everything else shown is black.
            bitmap.setPixel(x, y, and_bit || !xor_bit ? 1 : 0);
        }
    }
    return QCursor(QBitmap::fromImage(bitmap), QBitmap::fromImage(mask), image.hot_x, image.hot_y);
}

}  // namespace win16::user::qt
