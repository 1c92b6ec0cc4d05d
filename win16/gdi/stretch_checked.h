#pragma once

// Scaled transfers from device-independent bitmaps whose bytes come from
// outside: the same as StretchDIBits, but told how many bytes there are, and
// refusing (returning 0, drawing nothing) a bitmap whose header, masks,
// colour table or declared rows do not fit in them.

#include <cstddef>

#include "win16/gdi/stretch.h"

namespace win16::gdi {

// info_size bytes of header and colour table at info, bits_size of rows at bits.
int StretchDIBitsChecked(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                         const void* bits, std::size_t bits_size, const void* info,
                         std::size_t info_size, UINT usage, DWORD rop);

// A packed bitmap: header, masks, colour table and rows in one block of size bytes.
int StretchPackedDib(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                     const void* packed, std::size_t size, UINT usage, DWORD rop);

}  // namespace win16::gdi
