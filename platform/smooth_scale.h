#pragma once

// Shrinking a decoded picture to the size the show fits it to.

#include <QImage>
#include <QSize>

namespace platform {

// image scaled to size with smoothing. A palette picture is made 32-bit
// first: scaled in its palette it would only lose pixels, so the dithering of
// a 256-colour picture would come out as bands. A null image when there is no
// memory for it.
QImage SmoothlyScaled(QImage image, QSize size);

}  // namespace platform
