/*
 * Holds a memory context and its bitmap as one movable unit. The constructor fills the handles,
 * moves and Detach empty the holder they take from, and Free undoes the rest, leaving zeros so
 * that a second call does nothing.
 */
#include "win16/gdi/memory_dc.h"

#include <utility>

#include "win16/gdi/device_context.h"
#include "win16/gdi/object_calls.h"

namespace win16::gdi {

MemoryDc::MemoryDc(HDC like, HBITMAP bitmap, bool owns)
    : dc_(CreateCompatibleDC(like)), bitmap_(bitmap), owns_(owns) {
    // If either handle is 0 nothing is selected, and replaced_ stays 0 to mark the holder as
    // unusable.
    if (dc_ != 0 && bitmap_ != 0)
        replaced_ = SelectObject(dc_, bitmap_);
}

MemoryDc::MemoryDc(MemoryDc&& other) noexcept
    : dc_(std::exchange(other.dc_, 0)),
      bitmap_(std::exchange(other.bitmap_, 0)),
      replaced_(std::exchange(other.replaced_, 0)),
      owns_(std::exchange(other.owns_, false)) {}

MemoryDc& MemoryDc::operator=(MemoryDc&& other) noexcept {
    if (this != &other) {
        Free();
        dc_ = std::exchange(other.dc_, 0);
        bitmap_ = std::exchange(other.bitmap_, 0);
        replaced_ = std::exchange(other.replaced_, 0);
        owns_ = std::exchange(other.owns_, false);
    }
    return *this;
}

HBITMAP MemoryDc::Release() {
    // Ownership is dropped first so that Free deselects the bitmap without deleting it.
    owns_ = false;
    const HBITMAP bitmap = bitmap_;
    Free();
    return bitmap;
}

MemoryDc::Parts MemoryDc::Detach() {
    const Parts parts{dc_, bitmap_, replaced_};
    dc_ = 0;
    bitmap_ = 0;
    replaced_ = 0;
    owns_ = false;
    return parts;
}

void MemoryDc::Free() {
    // DeleteObject refuses a bitmap that is still selected, so this must come first.
    if (replaced_ != 0)
        SelectObject(dc_, replaced_);
    if (dc_ != 0)
        DeleteDC(dc_);
    if (owns_ && bitmap_ != 0)
        DeleteObject(bitmap_);
    dc_ = 0;
    bitmap_ = 0;
    replaced_ = 0;
    owns_ = false;
}

}  // namespace win16::gdi
