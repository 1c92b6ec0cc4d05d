#pragma once

// The class and the making of the full-screen saver window.

#include "win16/kernel/types.h"

inline constexpr char SaverClassName[] = "WindowsScreenSaverClass";

// 1 when the saver window exists (it is then SaverWindow), else 0: another
// saver runs (previous_instance is not 0), or the class or the window could
// not be made.
int CreateSaverWindow(HINSTANCE instance, HINSTANCE previous_instance);
