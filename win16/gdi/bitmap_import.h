#pragma once

// Device bitmaps from pixels decoded elsewhere, for the picture decoders.

#include <cstddef>
#include <cstdint>

#include "win16/gdi/gdi_types.h"

namespace win16::gdi {

// A colour bitmap of width x height from rows of 0x??RRGGBB words, stride
// words apart (the top byte is ignored); 0 when the size is not allowed or
// memory runs out.
HBITMAP CreateBitmapFromPixels(int width, int height, const std::uint32_t* rows,
                               std::size_t stride);

}  // namespace win16::gdi
