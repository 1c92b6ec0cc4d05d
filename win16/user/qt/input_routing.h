#pragma once

// Mouse input on one of our Qt windows goes to the window under the pointer
// inside it, or to the window holding the capture.

#include "win16/user/qt/qt_input.h"

namespace win16::user::qt {

// Re-addresses a mouse message made for message.window (its client
// coordinates in lparam); leaves any other message as it is.
void RouteToChild(InputMessage& message);

}  // namespace win16::user::qt
