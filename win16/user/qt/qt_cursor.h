#pragma once

// A module's cursor resource as a Qt cursor.

#include <QCursor>

#include "win16/user/image_resources.h"

namespace win16::user::qt {

// Transparent where the AND mask is set and the XOR mask clear; black or
// white where the AND mask is clear. Pixels that would invert the screen show
// black, as Qt's bitmap cursors cannot invert.
QCursor QtCursorOf(const CursorImage& image);

}  // namespace win16::user::qt
