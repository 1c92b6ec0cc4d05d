/*
 * Manages the bitmaps that windows draw on and the device contexts tied to them. A backing is an
 * ordinary bitmap handle marked by window_backing, and the functions that take a backing refuse
 * bitmaps without that mark. Contexts must be released before their backing, since
 * DeleteWindowBacking refuses while window_contexts is not 0.
 */
#include "win16/gdi/window_backing.h"

#include <new>
#include <utility>

#include "win16/gdi/object_records.h"
#include "win16/kernel/handle_table.h"

namespace win16::gdi {

HBITMAP CreateWindowBacking(int width, int height) {
    if (!Surface::SizeAllowed(PixelFormat::Xrgb32, width, height))
        return 0;
    try {
        Surface surface(PixelFormat::Xrgb32, width, height);
        // A frame composed in memory and copied whole reaches the window without a copy.
        surface.MirrorWholeCopies();
        return NewBitmapHandle({.surface = std::move(surface), .window_backing = true});
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

bool DeleteWindowBacking(HBITMAP backing) {
    BitmapObject* object = LookupBitmap(backing);
    if (object == nullptr || !object->window_backing || object->window_contexts != 0)
        return false;
    // The handle goes first, so that it never leads to a deleted object.
    ReleaseHandle(backing, HandleKind::Bitmap);
    delete object;
    return true;
}

const Surface* BackingSurface(HBITMAP backing) {
    const BitmapObject* object = LookupBitmap(backing);
    return object != nullptr && object->window_backing ? &object->surface : nullptr;
}

HDC CreateWindowContext(HWND window, HBITMAP backing) {
    const BitmapObject* object = LookupBitmap(backing);
    // Window 0 is refused here because ReleaseWindowContext refuses it too, and such a context
    // could not be ended there.
    if (window == 0 || object == nullptr || !object->window_backing)
        return 0;
    return NewDeviceContext(backing, window);
}

bool ReleaseWindowContext(HWND window, HDC dc) {
    const DeviceContext* context = LookupDeviceContext(dc);
    // The window must match the one stored in the context, so one window cannot end another's
    // context.
    if (context == nullptr || window == 0 || context->window != window)
        return false;
    FreeDeviceContext(dc);
    return true;
}

}  // namespace win16::gdi
