#pragma once

// The objects behind the drawing handles, for the files of this layer only.
// A device context names its bitmap and brush by handle; an object selected
// into a context cannot be deleted, so those handles stay live.

#include <optional>
#include <vector>

#include "win16/gdi/gdi_types.h"
#include "win16/gdi/stretch.h"
#include "win16/gdi/surface.h"

namespace win16::gdi {

struct BitmapObject {
    Surface surface;
    bool stock = false;
    // The one context the bitmap is selected into, or 0. Stock bitmaps may sit
    // in many contexts and do not keep this.
    HDC selected_into = 0;
    // A window's backing surface, selected only into that window's contexts
    // and deleted only with the window.
    bool window_backing = false;
    // How many window contexts draw on a backing; a window may hold several.
    int window_contexts = 0;
};

struct BrushObject {
    COLORREF colour = 0;
    // An 8x8 copy of the bitmap a pattern brush was made from.
    std::optional<Surface> pattern;
    bool stock = false;
    int selections = 0;
};

struct PaletteObject {
    // Red, green, blue and flags of each entry.
    std::vector<std::uint32_t> entries;
    bool stock = false;
    int selections = 0;
};

struct DeviceContext {
    HBITMAP bitmap = 0;
    HBRUSH brush = 0;
    HPALETTE palette = 0;
    // The window whose client area a window context draws on, else 0. Such a
    // context keeps the window's backing bitmap and takes no other.
    HWND window = 0;
    COLORREF text_colour = RGB(0, 0, 0);
    COLORREF background_colour = RGB(255, 255, 255);
    // TRANSPARENT or OPAQUE: whether text fills its box with the background.
    int background_mode = 2;
    // How a shrinking StretchBlt combines the pixels it drops.
    int stretch_mode = BLACKONWHITE;
};

BitmapObject* LookupBitmap(HBITMAP bitmap);
BrushObject* LookupBrush(HBRUSH brush);
DeviceContext* LookupDeviceContext(HDC dc);
PaletteObject* LookupPalette(HPALETTE palette);
// The surface a live context draws on.
Surface& SurfaceOf(const DeviceContext& dc);

// Handles for new objects; 0, with the object destroyed, when the table is full.
HBITMAP NewBitmapHandle(BitmapObject object);
HBRUSH NewBrushHandle(BrushObject object);
HPALETTE NewPaletteHandle(PaletteObject object);

// The 1x1 monochrome bitmap every new memory context starts with.
HBITMAP StockBitmap();
// The default palette every new context starts with.
HPALETTE StockPalette();

// A context drawing on bitmap, with the default brush, palette and colours;
// window is the window a window context belongs to, else 0. 0 when out of
// handles or memory.
HDC NewDeviceContext(HBITMAP bitmap, HWND window);
// Ends any context, window contexts included, deselecting what it holds.
void FreeDeviceContext(HDC dc);

}  // namespace win16::gdi
