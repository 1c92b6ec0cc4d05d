#pragma once

// A memory device context with a bitmap of its own, freed in the order
// Windows asks for: the bitmap is selected out before both are deleted.

#include "win16/gdi/gdi.h"

namespace gdi_test {

enum class Kind { Mono, Colour };

struct MemoryDc {
    HDC dc = 0;
    HBITMAP bitmap = 0;
    HGDIOBJ original = 0;

    MemoryDc(Kind kind, int width, int height)
        : dc(CreateCompatibleDC(0)),
          bitmap(kind == Kind::Colour ? CreateCompatibleBitmap(0, width, height)
                                      : CreateBitmap(width, height, 1, 1, nullptr)),
          original(SelectObject(dc, bitmap)) {}
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    ~MemoryDc() {
        SelectObject(dc, original);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

}  // namespace gdi_test
