/*
 * Deletes and describes drawing objects given only a handle. Each call finds out what the handle
 * names by trying the typed lookups, and DeleteObject checks that the object is not in use before
 * it gives up the handle and destroys the record.
 */
#include "win16/gdi/object_calls.h"

#include <algorithm>
#include <cstring>

#include "win16/gdi/object_records.h"
#include "win16/kernel/handle_table.h"

using win16::gdi::BitmapObject;
using win16::gdi::PixelFormat;
using win16::gdi::Surface;

BOOL DeleteObject(HGDIOBJ object) {
    using namespace win16;
    using namespace win16::gdi;
    if (BitmapObject* bitmap = LookupBitmap(object)) {
        // A bitmap remembers the one context holding it, while brushes and palettes below keep a
        // count, since several contexts may share them.
        if (bitmap->stock || bitmap->window_backing || bitmap->selected_into != 0)
            return FALSE;
        ReleaseHandle(object, HandleKind::Bitmap);
        delete bitmap;
        return TRUE;
    }
    if (BrushObject* brush = LookupBrush(object)) {
        if (brush->stock || brush->selections != 0)
            return FALSE;
        ReleaseHandle(object, HandleKind::Brush);
        delete brush;
        return TRUE;
    }
    if (PaletteObject* palette = LookupPalette(object)) {
        if (palette->stock || palette->selections != 0)
            return FALSE;
        ReleaseHandle(object, HandleKind::Palette);
        delete palette;
        return TRUE;
    }
    return FALSE;
}

int GetObject(HGDIOBJ object, int count, void* buffer) {
    const BitmapObject* bitmap = win16::gdi::LookupBitmap(object);
    if (bitmap == nullptr)
        return 0;
    // Asked before count is checked, so a size query succeeds even with a count of 0.
    if (buffer == nullptr)
        return int(sizeof(BITMAP));
    if (count <= 0)
        return 0;
    const Surface& surface = bitmap->surface;
    const bool mono = surface.Format() == PixelFormat::Mono1;
    const BITMAP info{.bmType = 0,
                      .bmWidth = surface.Width(),
                      .bmHeight = surface.Height(),
                      .bmWidthBytes = surface.WidthBytes(),
                      .bmPlanes = 1,
                      .bmBitsPixel = BYTE(mono ? 1 : 32),
                      .bmBits = nullptr};
    // count is positive here, so the cast cannot turn a negative number into a huge size. A short
    // buffer gets only the leading bytes.
    const std::size_t copied = std::min(sizeof info, std::size_t(count));
    std::memcpy(buffer, &info, copied);
    return int(copied);
}
