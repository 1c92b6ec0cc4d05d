#pragma once

// The screen's measures as the program asks for them.

#include "win16/kernel/types.h"

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_PENWINDOWS = 41;

// The screen's width and height and an icon's in device pixels;
// SM_PENWINDOWS is 0, as there is no pen extension. 0 for anything else.
int GetSystemMetrics(int index);

namespace win16 {

// The screen size GetSystemMetrics reports, set by the window layer from the
// display it shows on, and by tests and tools that draw without one.
// Sizes below 1 are ignored. 640 x 480 until set.
void SetScreenSize(int width, int height);
// The icons' side, set by the controls from the screen's DPI: 32 pixels at
// 96 DPI, as until set. Sides below 1 are ignored.
void SetIconSize(int side);

}  // namespace win16
