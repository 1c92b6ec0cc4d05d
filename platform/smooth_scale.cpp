/*
 * Scales a picture to exactly the given size, without keeping its proportions.
 */
#include "platform/smooth_scale.h"

#include <utility>

namespace platform {

QImage SmoothlyScaled(QImage image, QSize size) {
    if (image.colorCount() > 0)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Tested after the conversion, which can itself leave the image null.
    if (image.isNull())
        return {};
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace platform
