// Fast fills with solid and 8x8 pattern brushes on both kinds of surface.

#include <algorithm>
#include <cstdint>

#include "win16/gdi/object_records.h"
#include "win16/gdi/pixel_conversion.h"
#include "win16/gdi/raster_paths.h"
#include "win16/gdi/raster_rows.h"

// Returns false without drawing for a dead handle or null rect, so FillRect goes on to the
// reference fill, which reports the 0. A rectangle that clips to nothing counts as done.
bool win16::gdi::FastFillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    const DeviceContext* context = LookupDeviceContext(dc);
    const BrushObject* paint = LookupBrush(brush);
    if (context == nullptr || paint == nullptr || rect == nullptr)
        return false;
    Surface& surface = SurfaceOf(*context);
    const int left = std::max(rect->left, 0);
    const int top = std::max(rect->top, 0);
    const int right = std::min(rect->right, surface.Width());
    const int bottom = std::min(rect->bottom, surface.Height());
    if (left >= right || top >= bottom)
        return true;
    const PixelFormat format = surface.Format();
    std::uint8_t* bytes = surface.Bytes().data();
    const std::size_t pitch = std::size_t(surface.WidthBytes());
    // The brush's eight pixels along row y; patterns repeat every eight.
    std::uint32_t pattern[8];
    // Entry k serves every x with x % 8 == k; clipping has already made x 0 or more.
    const auto pattern_of_row = [&](int y) {
        for (int k = 0; k < 8; ++k)
            pattern[k] = BrushPixel(*paint, *context, format, k, y);
    };

    if (format == PixelFormat::Mono1) {
        const auto byte_of_row = [&](int y) {
            pattern_of_row(y);
            unsigned byte = 0;
            // The leftmost pixel goes into the high bit: 1, 0, 1 and five zeros give 0xA0.
            for (int k = 0; k < 8; ++k)
                byte |= pattern[k] << (7 - k);
            return std::uint8_t(byte);
        };
        // A solid brush gives the same byte on every row, so it is worked out once.
        const std::uint8_t solid = byte_of_row(top);
        for (int y = top; y < bottom; ++y)
            FillMonoRow(bytes + std::size_t(y) * pitch, left, right,
                        paint->pattern ? byte_of_row(y) : solid);
        return true;
    }

    auto* rows = reinterpret_cast<std::uint32_t*>(bytes);
    const std::size_t stride = pitch / sizeof *rows;
    const std::size_t width = std::size_t(right - left);
    if (!paint->pattern) {
        const std::uint32_t value = PixelOfColour(paint->colour);
        // Whole rows lie end to end: one run.
        if (width == stride) {
            // The clipped width can equal the stride only when left is 0, so the run starts at a
            // row's first pixel; 10 rows of 640 become one run of 6400.
            FillColourRow(rows + std::size_t(top) * stride, width * std::size_t(bottom - top),
                          value);
            return true;
        }
        const std::size_t whole = width * std::size_t(bottom - top) * sizeof *rows;
        for (int y = top; y < bottom; ++y)
            FillColourRow(rows + std::size_t(y) * stride + std::size_t(left), width, value, whole);
        return true;
    }
    for (int y = top; y < bottom; ++y) {
        pattern_of_row(y);
        // A left of 13 gives 13 & 7 = 5, so the row begins at pattern[5] and the pattern stays
        // lined up with the surface, not the rectangle.
        FillColourPatternRow(rows + std::size_t(y) * stride + std::size_t(left), width, pattern,
                             unsigned(left) & 7);
    }
    return true;
}
