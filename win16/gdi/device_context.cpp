/*
 * Creates, frees and changes device contexts, and reads and writes single pixels through them. A
 * context holds handles, while the selected objects keep the other half of the link: brushes and
 * palettes count their selections, an ordinary bitmap names its one context, and a window's
 * backing bitmap counts its contexts. A change of selection has to update both sides together.
 */
#include "win16/gdi/device_context.h"

#include <new>

#include "win16/gdi/brush.h"
#include "win16/gdi/object_records.h"
#include "win16/gdi/pixel_conversion.h"
#include "win16/gdi/surface_faults.h"
#include "win16/kernel/handle_table.h"

using win16::gdi::BitmapObject;
using win16::gdi::BrushObject;
using win16::gdi::DeviceContext;
using win16::gdi::LookupDeviceContext;

namespace {

// Undoes whichever link the bitmap keeps. For a stock bitmap, whose selected_into is not set by
// selection, the clearing changes nothing.
void DeselectBitmap(HBITMAP handle) {
    if (BitmapObject* bitmap = win16::gdi::LookupBitmap(handle)) {
        if (bitmap->window_backing)
            --bitmap->window_contexts;
        else
            bitmap->selected_into = 0;
    }
}

void DeselectBrush(HBRUSH handle) {
    if (BrushObject* brush = win16::gdi::LookupBrush(handle))
        --brush->selections;
}

void DeselectPalette(HPALETTE handle) {
    if (win16::gdi::PaletteObject* palette = win16::gdi::LookupPalette(handle))
        --palette->selections;
}

}  // namespace

namespace win16::gdi {

// bitmap must be 0 or live. The selections are recorded last, after the steps that can fail, so a
// failure has no counts to undo.
HDC NewDeviceContext(HBITMAP bitmap, HWND window) {
    const HBRUSH brush = GetStockObject(WHITE_BRUSH);
    const HPALETTE palette = StockPalette();
    if (bitmap == 0 || brush == 0 || palette == 0)
        return 0;
    auto* context = new (std::nothrow)
        DeviceContext{.bitmap = bitmap, .brush = brush, .palette = palette, .window = window};
    if (context == nullptr)
        return 0;
    const HDC handle = AllocateHandle(HandleKind::DeviceContext, context);
    if (handle == 0) {
        delete context;
        return 0;
    }
    ++LookupBrush(brush)->selections;
    ++LookupPalette(palette)->selections;
    if (BitmapObject* object = LookupBitmap(bitmap); object->window_backing)
        ++object->window_contexts;
    else if (!object->stock)
        object->selected_into = handle;
    return handle;
}

void FreeDeviceContext(HDC dc) {
    DeviceContext* context = LookupDeviceContext(dc);
    if (context == nullptr)
        return;
    // The links go first because their handles are read from the context; the handle is released
    // before the memory, so it does not name a freed context.
    DeselectBitmap(context->bitmap);
    DeselectBrush(context->brush);
    DeselectPalette(context->palette);
    ReleaseHandle(dc, HandleKind::DeviceContext);
    delete context;
}

}  // namespace win16::gdi

HDC CreateCompatibleDC(HDC dc) {
    if ((dc != 0 && LookupDeviceContext(dc) == nullptr) || win16::gdi::SurfaceFaultDue())
        return 0;
    // The new context does not take over dc's bitmap or format; dc is only checked for being live.
    return win16::gdi::NewDeviceContext(win16::gdi::StockBitmap(), 0);
}

BOOL DeleteDC(HDC dc) {
    DeviceContext* context = LookupDeviceContext(dc);
    // A window's context goes back with ReleaseDC.
    if (context == nullptr || context->window != 0)
        return FALSE;
    win16::gdi::FreeDeviceContext(dc);
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DeviceContext* context = LookupDeviceContext(dc);
    if (context == nullptr)
        return 0;
    if (BitmapObject* bitmap = win16::gdi::LookupBitmap(object)) {
        // A window's context keeps the bitmap it was made with, and a backing bitmap cannot be
        // selected into any context this way.
        if (context->window != 0 || bitmap->window_backing)
            return 0;
        // Selecting the bitmap that the context already holds is allowed, and the stock bitmap may
        // be in many contexts at once.
        if (!bitmap->stock && bitmap->selected_into != 0 && bitmap->selected_into != dc)
            return 0;
        const HBITMAP previous = context->bitmap;
        // Must precede setting selected_into: when the bitmap replaces itself, deselecting
        // afterwards would clear the link just made.
        DeselectBitmap(previous);
        if (!bitmap->stock)
            bitmap->selected_into = dc;
        context->bitmap = object;
        return previous;
    }
    if (BrushObject* brush = win16::gdi::LookupBrush(object)) {
        const HBRUSH previous = context->brush;
        // Reselecting the current brush adds one and takes one, leaving its count as it was.
        ++brush->selections;
        DeselectBrush(previous);
        context->brush = object;
        return previous;
    }
    return 0;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    DeviceContext* context = LookupDeviceContext(dc);
    if (context == nullptr)
        return CLR_INVALID;
    const COLORREF previous = context->text_colour;
    context->text_colour = colour & 0x00FFFFFF;
    return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    DeviceContext* context = LookupDeviceContext(dc);
    if (context == nullptr)
        return CLR_INVALID;
    const COLORREF previous = context->background_colour;
    context->background_colour = colour & 0x00FFFFFF;
    return previous;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    const DeviceContext* context = LookupDeviceContext(dc);
    if (context == nullptr)
        return CLR_INVALID;
    const win16::gdi::Surface& surface = win16::gdi::SurfaceOf(*context);
    if (!surface.Contains(x, y))
        return CLR_INVALID;
    const std::uint32_t pixel = surface.Pixel(x, y);
    if (surface.Format() == win16::gdi::PixelFormat::Mono1)
        return pixel != 0 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    return win16::gdi::ColourOfPixel(pixel);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    const DeviceContext* context = LookupDeviceContext(dc);
    if (context == nullptr)
        return CLR_INVALID;
    win16::gdi::Surface& surface = win16::gdi::SurfaceOf(*context);
    if (!surface.Contains(x, y))
        return CLR_INVALID;
    // Stored in the surface's format and then read back, so the caller learns the colour actually
    // kept; on a monochrome surface that is black or white.
    surface.SetPixel(x, y, win16::gdi::PixelIn(surface.Format(), colour));
    return GetPixel(dc, x, y);
}
