/*
 * Builds 32-bit colour bitmaps whose top byte per pixel ends up clear. One way copies the caller's
 * rows and masks them on the way; the other hands out a pointer into a new bitmap, which is filled
 * from outside and then masked in place by the finishing call.
 */
#include "win16/gdi/bitmap_import.h"

#include <cstring>
#include <new>

#include "win16/gdi/object_records.h"

namespace win16::gdi {

HBITMAP CreateBitmapFromPixels(int width, int height, const std::uint32_t* rows,
                               std::size_t stride) {
    if (rows == nullptr || !Surface::SizeAllowed(PixelFormat::Xrgb32, width, height))
        return 0;
    try {
        // The storage may start unset because the loops below write all width x height pixels.
        BitmapObject object{
            .surface = Surface(PixelFormat::Xrgb32, width, height, RasterBuffer::Contents::Unset)};
        auto bytes = object.surface.Bytes();
        const std::size_t row_bytes = std::size_t(object.surface.WidthBytes());
        for (int y = 0; y < height; ++y) {
            auto* to = reinterpret_cast<std::uint32_t*>(bytes.data() + row_bytes * y);
            // stride counts 32-bit words, not bytes.
            const std::uint32_t* from = rows + stride * std::size_t(y);
            for (int x = 0; x < width; ++x)
                to[x] = from[x] & 0x00FFFFFFu;
        }
        return NewBitmapHandle(std::move(object));
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

HBITMAP CreateBitmapForImport(int width, int height, std::uint32_t*& pixels, std::size_t& stride) {
    // Cleared first, so a refused size or handle leaves the caller with nullptr and 0.
    pixels = nullptr;
    stride = 0;
    if (!Surface::SizeAllowed(PixelFormat::Xrgb32, width, height))
        return 0;
    try {
        // The decoder writes every pixel; a bitmap it leaves unfinished is
        // deleted unseen.
        const HBITMAP bitmap =
            NewBitmapHandle({.surface = Surface(PixelFormat::Xrgb32, width, height,
                                                RasterBuffer::Contents::Unset)});
        if (bitmap == 0)
            return 0;
        // The pointer comes from the object behind the handle, since the temporary that the
        // surface was built in is gone by now.
        Surface& surface = LookupBitmap(bitmap)->surface;
        pixels = reinterpret_cast<std::uint32_t*>(surface.Bytes().data());
        stride = std::size_t(surface.WidthBytes()) / 4;
        return bitmap;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

void FinishBitmapImport(HBITMAP bitmap) {
    BitmapObject* object = LookupBitmap(bitmap);
    // The loop treats the bytes as 32-bit words, which a monochrome bitmap does not hold, so any
    // other format is left alone.
    if (object == nullptr || object->surface.Format() != PixelFormat::Xrgb32)
        return;
    auto bytes = object->surface.Bytes();
    auto* pixel = reinterpret_cast<std::uint32_t*>(bytes.data());
    const std::size_t count = bytes.size() / 4;
    for (std::size_t i = 0; i < count; ++i)
        pixel[i] &= 0x00FFFFFFu;
}

}  // namespace win16::gdi
