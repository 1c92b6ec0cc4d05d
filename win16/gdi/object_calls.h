#pragma once

// Calls that take any drawing object.

#include "win16/gdi/gdi_types.h"

// FALSE, with nothing changed, for a stock object, an object selected into a
// device context, or a handle that names no live drawing object.
BOOL DeleteObject(HGDIOBJ object);
// For a bitmap: copies up to count bytes of its BITMAP into buffer and returns
// how many, or sizeof(BITMAP) when buffer is nullptr. bmBits is always
// nullptr, as the bits of a device bitmap are not addressable. 0 for any other
// handle.
int GetObject(HGDIOBJ object, int count, void* buffer);
