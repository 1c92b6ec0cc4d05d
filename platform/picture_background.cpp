/*
 * Puts pictures with alpha over one process-wide colour, black or white, and leaves them opaque.
 * The colour is an atomic flag that FlattenOnBackground reads once per picture, so a change midway
 * cannot mix two backgrounds in one image.
 */
#include "platform/picture_background.h"

#include <QList>
#include <atomic>

namespace platform {
namespace {

// Pictures may be decoded away from the thread that names the background.
std::atomic<bool> black_background{true};

// Adding 127 rounds the division to nearest: premultiplied 128 at alpha 128 over white gives 128 +
// (255 * 127 + 127) / 255 = 255. A premultiplied channel is at most its alpha, so the sum stays
// within 255.
int Over(int premultiplied, int alpha, int background) {
    return premultiplied + (background * (255 - alpha) + 127) / 255;
}

QRgb Over(QRgb premultiplied, QRgb background) {
    const int a = qAlpha(premultiplied);
    return qRgb(Over(qRed(premultiplied), a, qRed(background)),
                Over(qGreen(premultiplied), a, qGreen(background)),
                Over(qBlue(premultiplied), a, qBlue(background)));
}

}  // namespace

void SetPictureBackground(bool black) {
    black_background.store(black, std::memory_order_relaxed);
}

QRgb PictureBackground() {
    return black_background.load(std::memory_order_relaxed) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
}

void FlattenOnBackground(QImage& image) {
    if (image.isNull() || !image.hasAlphaChannel())
        return;
    const QRgb background = PictureBackground();
    if (image.colorCount() > 0) {
        QList<QRgb> table = image.colorTable();
        for (QRgb& colour : table)
            colour = Over(qPremultiply(colour), background);
        image.setColorTable(table);
        return;
    }
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = Over(row[x], background);
    }
    // qRgb has set each alpha to 255, so relabelling the format is enough.
    image.reinterpretAsFormat(QImage::Format_RGB32);
}

}  // namespace platform
