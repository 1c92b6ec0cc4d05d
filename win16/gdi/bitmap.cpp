/*
 * Makes bitmap objects and reads their bytes back. Both creating calls settle on a pixel format
 * and leave the size check, the allocation and the handle to one helper, which turns a failure
 * into 0.
 */
#include "win16/gdi/bitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "win16/gdi/object_calls.h"
#include "win16/gdi/object_records.h"
#include "win16/gdi/surface_faults.h"

namespace {

using win16::gdi::BitmapObject;
using win16::gdi::PixelFormat;
using win16::gdi::Surface;

HBITMAP NewBitmap(PixelFormat format, int width, int height, const void* bits) {
    if (!Surface::SizeAllowed(format, width, height) || win16::gdi::SurfaceFaultDue())
        return 0;
    try {
        BitmapObject object{.surface = Surface(format, width, height)};
        if (bits != nullptr) {
            // Copies as many bytes as the surface holds, so bits must supply every padded row in
            // the surface's own layout.
            auto bytes = object.surface.Bytes();
            std::memcpy(bytes.data(), bits, bytes.size());
        }
        return win16::gdi::NewBitmapHandle(std::move(object));
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
    if (planes != 1 || bits_per_pixel != 1)
        return 0;
    return NewBitmap(PixelFormat::Mono1, width, height, bits);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    // With dc 0 this format stands; a handle that is neither 0 nor live gives no bitmap.
    PixelFormat format = PixelFormat::Xrgb32;
    if (dc != 0) {
        const win16::gdi::DeviceContext* context = win16::gdi::LookupDeviceContext(dc);
        if (context == nullptr)
            return 0;
        format = win16::gdi::SurfaceOf(*context).Format();
    }
    return NewBitmap(format, width, height, nullptr);
}

LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits) {
    const BitmapObject* object = win16::gdi::LookupBitmap(bitmap);
    // A count below 1 must stop here: cast to std::size_t below, a negative one would become huge
    // and the whole bitmap would be copied.
    if (object == nullptr || count <= 0 || bits == nullptr)
        return 0;
    const auto bytes = object->surface.Bytes();
    const std::size_t copied = std::min(bytes.size(), std::size_t(count));
    std::memcpy(bits, bytes.data(), copied);
    return LONG(copied);
}
