#pragma once

// The pictures of the system's icons (hand, question, exclamation,
// asterisk), drawn as shapes so they are sharp at every size and need no
// theme.

#include <QPixmap>

#include "win16/user/user_types.h"

namespace win16::user::controls {

// The icon with IDI_ number id, side logical pixels square at the device
// pixel ratio; a null pixmap for a number that is none of the four.
QPixmap SystemIconPicture(WORD id, int side, qreal ratio);

}  // namespace win16::user::controls
