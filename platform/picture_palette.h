#pragma once

// The palette an 8-bit picture brings along.

#include <QImage>

#include "win16/gdi/gdi_types.h"

namespace platform {

// A palette of the colour table of an indexed image; 0 for any other image.
HPALETTE PaletteOfImage(const QImage& image);

}  // namespace platform
