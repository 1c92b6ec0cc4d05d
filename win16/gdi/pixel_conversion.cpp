/*
 * Turns colours, source pixels and brush patterns into pixel values of the destination's format.
 * Matching formats pass through unchanged; otherwise the device contexts' text and background
 * colours decide the mapping between monochrome and colour.
 */
#include "win16/gdi/pixel_conversion.h"

namespace win16::gdi {

std::uint32_t PixelIn(PixelFormat format, COLORREF colour) {
    return format == PixelFormat::Mono1 ? MonoOfColour(colour) : PixelOfColour(colour);
}

std::uint32_t ConvertSourcePixel(std::uint32_t pixel, const DeviceContext& source,
                                 PixelFormat source_format, const DeviceContext& destination,
                                 PixelFormat destination_format) {
    if (source_format == destination_format)
        return pixel;
    if (source_format == PixelFormat::Mono1)
        return PixelOfColour(pixel != 0 ? destination.background_colour : destination.text_colour);
    return pixel == PixelOfColour(source.background_colour) ? 1u : 0u;
}

std::uint32_t BrushPixel(const BrushObject& brush, const DeviceContext& destination,
                         PixelFormat destination_format, int x, int y) {
    if (!brush.pattern)
        return PixelIn(destination_format, brush.colour);
    const Surface& pattern = *brush.pattern;
    // Masking repeats the pattern every 8 pixels, also left of or above zero: x = 9 reads column 1
    // and x = -1 column 7.
    const std::uint32_t pixel = pattern.Pixel(x & 7, y & 7);
    if (pattern.Format() == destination_format)
        return pixel;
    if (pattern.Format() == PixelFormat::Mono1)
        return PixelOfColour(pixel != 0 ? destination.background_colour : destination.text_colour);
    // Only a colour pattern on a monochrome destination gets here, so brightness decides, not the
    // background colour.
    return MonoOfColour(ColourOfPixel(pixel));
}

}  // namespace win16::gdi
