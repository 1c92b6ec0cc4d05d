#pragma once

// The objects behind the drawing handles, for the files of this layer only.
// A device context names its bitmap and brush by handle; an object selected
// into a context cannot be deleted, so those handles stay live.

#include <optional>

#include "win16/gdi/gdi_types.h"
#include "win16/gdi/surface.h"

namespace win16::gdi {

struct BitmapObject {
    Surface surface;
    bool stock = false;
    // The one context the bitmap is selected into, or 0. Stock bitmaps may sit
    // in many contexts and do not keep this.
    HDC selected_into = 0;
};

struct BrushObject {
    COLORREF colour = 0;
    // An 8x8 copy of the bitmap a pattern brush was made from.
    std::optional<Surface> pattern;
    bool stock = false;
    int selections = 0;
};

struct DeviceContext {
    HBITMAP bitmap = 0;
    HBRUSH brush = 0;
    COLORREF text_colour = RGB(0, 0, 0);
    COLORREF background_colour = RGB(255, 255, 255);
};

BitmapObject* LookupBitmap(HBITMAP bitmap);
BrushObject* LookupBrush(HBRUSH brush);
DeviceContext* LookupDeviceContext(HDC dc);
// The surface a live context draws on.
Surface& SurfaceOf(const DeviceContext& dc);

// Handles for new objects; 0, with the object destroyed, when the table is full.
HBITMAP NewBitmapHandle(BitmapObject object);
HBRUSH NewBrushHandle(BrushObject object);

// The 1x1 monochrome bitmap every new memory context starts with.
HBITMAP StockBitmap();

}  // namespace win16::gdi
