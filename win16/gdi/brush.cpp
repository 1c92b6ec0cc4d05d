/*
 * Hands out brush handles. Stock brushes are made on first request and kept in a function-local
 * array, solid ones store a colour, and pattern ones own an 8x8 surface in the source bitmap's
 * format.
 */
#include "win16/gdi/brush.h"

#include <array>
#include <new>

#include "win16/gdi/object_records.h"
#include "win16/gdi/palette.h"

using win16::gdi::BrushObject;

HGDIOBJ GetStockObject(int object) {
    static constexpr std::array<COLORREF, 5> kColours = {
        RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64), RGB(0, 0, 0)};
    static std::array<HBRUSH, kColours.size()> brushes{};
    // Comes before the range test, which would refuse it: the palette is not among the five brush
    // numbers.
    if (object == DEFAULT_PALETTE)
        return win16::gdi::StockPalette();
    if (object < 0 || std::size_t(object) >= kColours.size())
        return 0;
    HBRUSH& brush = brushes[std::size_t(object)];
    // A slot still 0 is tried again on the next call, so one failed creation does not stick.
    if (brush == 0)
        brush = win16::gdi::NewBrushHandle(
            {.colour = kColours[std::size_t(object)], .pattern = std::nullopt, .stock = true});
    return brush;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    return win16::gdi::NewBrushHandle({.colour = colour & 0x00FFFFFF, .pattern = std::nullopt});
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    const win16::gdi::BitmapObject* source = win16::gdi::LookupBitmap(bitmap);
    if (source == nullptr)
        return 0;
    const win16::gdi::Surface& from = source->surface;
    try {
        win16::gdi::Surface pattern(from.Format(), 8, 8);
        // The remainder wraps a small bitmap: at width 3, columns 0 to 7 read 0, 1, 2, 0, 1, 2, 0,
        // 1.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pattern.SetPixel(x, y, from.Pixel(x % from.Width(), y % from.Height()));
        return win16::gdi::NewBrushHandle({.pattern = std::move(pattern)});
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
