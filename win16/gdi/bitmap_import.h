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

// A colour bitmap of width x height whose pixels a decoder writes in place:
// rows of stride words from pixels, as 0x??RRGGBB. Its pixels are unset
// until then: the decoder must write every one, and FinishBitmapImport must
// follow the writing before any other call takes the bitmap; a bitmap not
// finished is deleted unseen. 0, with pixels nullptr, when the size is not
// allowed or memory runs out.
HBITMAP CreateBitmapForImport(int width, int height, std::uint32_t*& pixels, std::size_t& stride);
// Clears the top byte that a decoder may have written into every pixel.
void FinishBitmapImport(HBITMAP bitmap);

}  // namespace win16::gdi
