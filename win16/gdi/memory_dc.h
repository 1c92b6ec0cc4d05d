#pragma once

// A memory device context with a bitmap selected into it, freed in the order
// the layer asks for: the bitmap the selection replaced goes back in, then
// the context is deleted, then the bitmap when it is the holder's.

#include "win16/gdi/gdi_types.h"

namespace win16::gdi {

class MemoryDc {
public:
    // A context compatible with like (0 for the screen) holding bitmap, which
    // is the holder's from here on even when no context can be made, and is
    // deleted with it.
    MemoryDc(HDC like, HBITMAP bitmap) : MemoryDc(like, bitmap, true) {}
    // The same for a bitmap that stays the caller's.
    static MemoryDc Borrowing(HDC like, HBITMAP bitmap) { return MemoryDc(like, bitmap, false); }

    MemoryDc(MemoryDc&& other) noexcept;
    MemoryDc& operator=(MemoryDc&& other) noexcept;
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    ~MemoryDc() { Free(); }

    // 0 when the context could not be made.
    HDC Dc() const { return dc_; }
    HBITMAP Bitmap() const { return bitmap_; }
    // True when the context was made and holds the bitmap.
    explicit operator bool() const { return replaced_ != 0; }

    // Frees the context and hands the bitmap, selected out, to the caller.
    [[nodiscard]] HBITMAP Release();

    // What a longer-lived owner takes over: the context, the bitmap and what
    // its selection replaced, which it selects back before freeing them.
    struct Parts {
        HDC dc;
        HBITMAP bitmap;
        HGDIOBJ replaced;
    };
    // Gives everything up to such an owner; the holder is then empty.
    [[nodiscard]] Parts Detach();

private:
    MemoryDc(HDC like, HBITMAP bitmap, bool owns);
    void Free();

    HDC dc_ = 0;
    HBITMAP bitmap_ = 0;
    HGDIOBJ replaced_ = 0;
    bool owns_ = false;
};

}  // namespace win16::gdi
