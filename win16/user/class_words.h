#pragma once

// A window's class fields, read and changed through one of its windows.

#include "win16/user/user_types.h"

inline constexpr int GCW_HBRBACKGROUND = -10;
inline constexpr int GCW_HCURSOR = -12;
inline constexpr int GCW_HICON = -14;
inline constexpr int GCW_STYLE = -26;

// GCW_HBRBACKGROUND, GCW_HCURSOR, GCW_HICON or GCW_STYLE of the window's
// class; 0 for no live window or another index. The change holds for every
// window of the class.
WORD GetClassWord(HWND window, int index);
// Returns the previous value.
WORD SetClassWord(HWND window, int index, WORD value);
