#pragma once

// The surface behind a window's client area, for the window layer: a window
// context draws on it and the window puts it on screen.

#include "win16/gdi/gdi_types.h"
#include "win16/gdi/surface.h"

namespace win16::gdi {

// A black colour surface of width x height, a mirror (see Surface); 0 for a
// size no surface may have.
HBITMAP CreateWindowBacking(int width, int height);
// Ends a backing that no context holds any more; false otherwise.
bool DeleteWindowBacking(HBITMAP backing);
// The pixels of a live backing, else nullptr.
const Surface* BackingSurface(HBITMAP backing);

// A context that draws on the backing, with default objects and colours; 0
// when backing is no live window backing or the context cannot be made.
HDC CreateWindowContext(HWND window, HBITMAP backing);
// Ends a context made by CreateWindowContext for that window; false otherwise.
bool ReleaseWindowContext(HWND window, HDC dc);

}  // namespace win16::gdi
