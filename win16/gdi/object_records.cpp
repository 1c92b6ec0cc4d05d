/*
 * Ties the handle table to the typed records behind it. The lookups pass the expected kind along
 * with the handle and cast the untyped result to that kind's record, so kind and type must stay
 * paired here and in the New functions, which all go through NewHandle.
 */
#include "win16/gdi/object_records.h"

#include <memory>
#include <new>

#include "win16/kernel/handle_table.h"

namespace win16::gdi {
namespace {

// The record stays owned locally until the table has given it a handle; if either step fails, 0 is
// returned and nothing leaks.
template <typename Object>
HANDLE NewHandle(HandleKind kind, Object object) {
    auto owned = std::unique_ptr<Object>(new (std::nothrow) Object(std::move(object)));
    if (!owned)
        return 0;
    const HANDLE handle = AllocateHandle(kind, owned.get());
    if (handle != 0)
        owned.release();
    return handle;
}

}  // namespace

BitmapObject* LookupBitmap(HBITMAP bitmap) {
    return static_cast<BitmapObject*>(LookupHandle(bitmap, HandleKind::Bitmap));
}

BrushObject* LookupBrush(HBRUSH brush) {
    return static_cast<BrushObject*>(LookupHandle(brush, HandleKind::Brush));
}

DeviceContext* LookupDeviceContext(HDC dc) {
    return static_cast<DeviceContext*>(LookupHandle(dc, HandleKind::DeviceContext));
}

PaletteObject* LookupPalette(HPALETTE palette) {
    return static_cast<PaletteObject*>(LookupHandle(palette, HandleKind::Palette));
}

// The bitmap lookup is not checked: a selected bitmap cannot be deleted, so the context's handle
// must be live.
Surface& SurfaceOf(const DeviceContext& dc) {
    return LookupBitmap(dc.bitmap)->surface;
}

HBITMAP NewBitmapHandle(BitmapObject object) {
    return NewHandle(HandleKind::Bitmap, std::move(object));
}

HBRUSH NewBrushHandle(BrushObject object) {
    return NewHandle(HandleKind::Brush, std::move(object));
}

HPALETTE NewPaletteHandle(PaletteObject object) {
    return NewHandle(HandleKind::Palette, std::move(object));
}

HBITMAP StockBitmap() {
    // Stock objects live as long as the process. One first asked for while
    // every handle is taken is made at the next call, not lost for good.
    static HBITMAP stock = 0;
    if (stock == 0)
        stock = NewBitmapHandle({.surface = Surface(PixelFormat::Mono1, 1, 1), .stock = true});
    return stock;
}

}  // namespace win16::gdi
