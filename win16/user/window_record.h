#pragma once

// The window table: what the window layer keeps of every window, whether or
// not a screen shows it. Windows made here have a client area backed by a
// surface, so drawing into them works the same with or without a display.

#include <string>
#include <vector>

#include "win16/gdi/gdi_types.h"
#include "win16/user/user_types.h"

namespace win16::user {

struct WindowRecord {
    int width = 0;
    int height = 0;
    // The surface the window's contexts draw on.
    HBITMAP backing = 0;

    ATOM class_atom = 0;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    // Top-left corner, relative to the parent's client area for a child and
    // to the screen otherwise.
    int x = 0;
    int y = 0;
    // Where the client area begins inside the window: a control's border
    // lies around it.
    POINT client_offset{0, 0};
    HWND parent = 0;
    HWND owner = 0;
    HINSTANCE instance = 0;
    // A child's id, else its menu.
    HMENU menu = 0;
    std::string text{};
    // WNDCLASS cbWndExtra bytes, read and written by Get/SetWindowWord/Long.
    std::vector<BYTE> extra{};

    // The update region as one rectangle, and whether BeginPaint must erase.
    bool needs_paint = false;
    bool needs_erase = false;
    RECT update{0, 0, 0, 0};

    // Set once DestroyWindow has begun, so a second call does nothing.
    bool destroying = false;

    // For the event source: whatever it keeps to show the window.
    void* presentation = nullptr;

    bool visible() const;
};

// A window with a black client area of width x height; 0 when the size is not
// allowed or no handle or memory is left.
HWND NewWindowRecord(int width, int height);
// Ends the window and its backing; false when it is no live window or one of
// its contexts is still out.
bool DestroyWindowRecord(HWND window);
// Ends the window even while contexts of it are out; its backing goes when
// the last of them is released. false when it is no live window.
bool RetireWindowRecord(HWND window);
// Deletes the backings of retired windows that no context holds any more.
void DeleteRetiredBackings();
// Gives the window a black backing of width x height (at least 1 x 1) and
// that size; a backing a context still holds goes once it is released. false,
// nothing changed, for no live window or a size no backing may have.
bool ResizeWindowRecord(HWND window, int width, int height);
// The record of a live window, else nullptr.
WindowRecord* LookupWindow(HWND window);
// The live windows, oldest first.
const std::vector<HWND>& WindowList();

}  // namespace win16::user
