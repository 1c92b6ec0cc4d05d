#pragma once

// The window table: what the window layer keeps of every window, whether or
// not a screen shows it. Windows made here have a client area backed by a
// surface, so drawing into them works the same with or without a display.

#include "win16/gdi/gdi_types.h"

namespace win16::user {

struct WindowRecord {
    int width = 0;
    int height = 0;
    // The surface the window's contexts draw on.
    HBITMAP backing = 0;
};

// A window with a black client area of width x height; 0 when the size is not
// allowed or no handle or memory is left.
HWND NewWindowRecord(int width, int height);
// Ends the window and its backing; false when it is no live window or one of
// its contexts is still out.
bool DestroyWindowRecord(HWND window);
// The record of a live window, else nullptr.
WindowRecord* LookupWindow(HWND window);

}  // namespace win16::user
