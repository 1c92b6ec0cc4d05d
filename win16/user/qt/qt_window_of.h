#pragma once

// The Qt side of a window handle, for this layer and its tests.

#include <QWindow>

#include "win16/user/user_types.h"

namespace win16::user::qt {

// The Qt window showing window (ours or adopted), else nullptr.
QWindow* QtWindowOf(HWND window);

}  // namespace win16::user::qt
