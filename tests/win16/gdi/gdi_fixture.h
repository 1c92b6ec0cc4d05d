#pragma once

// Memory contexts on new black bitmaps of either kind, for the drawing tests.

#include "win16/gdi/gdi.h"
#include "win16/gdi/raster_paths.h"

namespace gdi_test {

enum class Kind { Mono, Colour };

struct MemoryDc : win16::gdi::MemoryDc {
    MemoryDc(Kind kind, int width, int height)
        : win16::gdi::MemoryDc(0, kind == Kind::Colour
                                      ? CreateCompatibleBitmap(0, width, height)
                                      : CreateBitmap(width, height, 1, 1, nullptr)) {}
};

// Sets the fast paths for a scope and turns them back on after it.
struct FastPaths {
    explicit FastPaths(bool enabled) { win16::gdi::SetFastPathsEnabled(enabled); }
    ~FastPaths() { win16::gdi::SetFastPathsEnabled(true); }
    FastPaths(const FastPaths&) = delete;
    FastPaths& operator=(const FastPaths&) = delete;
};

}  // namespace gdi_test
