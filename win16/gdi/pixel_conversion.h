#pragma once

// How colours, source pixels and brushes become pixels of a destination
// surface, as the raster operations see them.

#include <cstdint>

#include "win16/gdi/object_records.h"

namespace win16::gdi {

// A COLORREF as a colour pixel and back.
constexpr std::uint32_t PixelOfColour(COLORREF colour) {
    return (std::uint32_t{GetRValue(colour)} << 16) | (std::uint32_t{GetGValue(colour)} << 8) |
           GetBValue(colour);
}
constexpr COLORREF ColourOfPixel(std::uint32_t pixel) {
    return RGB(BYTE(pixel >> 16), BYTE(pixel >> 8), BYTE(pixel));
}

// A colour drawn on a monochrome surface is white when it is at least half
// as bright as white, judged by the plain sum of its components.
constexpr std::uint32_t MonoOfColour(COLORREF colour) {
    return unsigned(GetRValue(colour)) + GetGValue(colour) + GetBValue(colour) >= 383 ? 1u : 0u;
}

// A colour in the given format.
std::uint32_t PixelIn(PixelFormat format, COLORREF colour);

// A source pixel in the destination's format: monochrome 0 becomes the
// destination's text colour and 1 its background colour; a colour pixel equal
// to the source's background colour becomes 1 on monochrome, any other 0.
std::uint32_t ConvertSourcePixel(std::uint32_t pixel, const DeviceContext& source,
                                 PixelFormat source_format, const DeviceContext& destination,
                                 PixelFormat destination_format);

// The brush's pixel at (x, y) of the destination. Patterns are aligned to the
// context's origin; a monochrome pattern takes the context's text and
// background colours as a monochrome source does.
std::uint32_t BrushPixel(const BrushObject& brush, const DeviceContext& destination,
                         PixelFormat destination_format, int x, int y);

}  // namespace win16::gdi
