#pragma once

// The palette an 8-bit picture brings along.

#include <QList>
#include <QRgb>

#include "win16/gdi/gdi_types.h"

namespace platform {

// A palette of an 8-bit picture's colour table; 0 for an empty table (the
// picture has none) or one of more than 256 colours.
HPALETTE PaletteOfColours(const QList<QRgb>& colours);

}  // namespace platform
