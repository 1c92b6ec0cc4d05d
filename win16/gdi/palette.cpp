/*
 * Keeps palettes as lists of packed 32-bit entries and tracks which contexts have them selected.
 * CreatePalette packs the caller's entries, GetPaletteEntries unpacks them again, and
 * SelectPalette keeps the selection counts that DeleteObject checks before it destroys a palette.
 * No pixel is touched anywhere.
 */
#include "win16/gdi/palette.h"

#include <new>

#include "win16/gdi/object_records.h"

using win16::gdi::PaletteObject;

namespace {

// Red goes in the lowest byte and flags in the highest: red 1, green 2, blue 3 and flags 4 give
// 0x04030201. UnpackEntry relies on the same order.
std::uint32_t PackEntry(const PALETTEENTRY& entry) {
    return std::uint32_t{entry.peRed} | (std::uint32_t{entry.peGreen} << 8) |
           (std::uint32_t{entry.peBlue} << 16) | (std::uint32_t{entry.peFlags} << 24);
}

PALETTEENTRY UnpackEntry(std::uint32_t packed) {
    return {BYTE(packed), BYTE(packed >> 8), BYTE(packed >> 16), BYTE(packed >> 24)};
}

}  // namespace

namespace win16::gdi {

HPALETTE StockPalette() {
    // The twenty static colours of a Windows display. Made again at the next
    // call when the first found every handle taken.
    static HPALETTE stock = 0;
    if (stock != 0)
        return stock;
    stock = [] {
        static constexpr std::uint32_t kStatic[20] = {
            0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
            0xC0C0C0, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF,
            0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
        PaletteObject object{.entries = {}, .stock = true};
        object.entries.assign(std::begin(kStatic), std::end(kStatic));
        return NewPaletteHandle(std::move(object));
    }();
    return stock;
}

}  // namespace win16::gdi

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (palette == nullptr || palette->palNumEntries == 0 ||
        palette->palNumEntries > kMaxPaletteEntries)
        return 0;
    // Growing the entry list can throw; the caller gets 0 instead of an exception.
    try {
        PaletteObject object;
        object.entries.reserve(palette->palNumEntries);
        for (WORD i = 0; i < palette->palNumEntries; ++i)
            object.entries.push_back(PackEntry(palette->palPalEntry[i]));
        return win16::gdi::NewPaletteHandle(std::move(object));
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL /*force_background*/) {
    win16::gdi::DeviceContext* context = win16::gdi::LookupDeviceContext(dc);
    PaletteObject* object = win16::gdi::LookupPalette(palette);
    if (context == nullptr || object == nullptr)
        return 0;
    const HPALETTE previous = context->palette;
    // The new palette is counted before the old one is released, so selecting the same palette
    // again leaves its count unchanged and never lets it dip to 0.
    ++object->selections;
    if (PaletteObject* old = win16::gdi::LookupPalette(previous))
        --old->selections;
    context->palette = palette;
    return previous;
}

UINT RealizePalette(HDC dc) {
    if (win16::gdi::LookupDeviceContext(dc) == nullptr)
        return GDI_ERROR;
    return 0;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    const PaletteObject* object = win16::gdi::LookupPalette(palette);
    if (object == nullptr)
        return 0;
    const std::size_t size = object->entries.size();
    if (entries == nullptr)
        return UINT(size);
    UINT copied = 0;
    // Stops at the end of the palette or of the request, whichever comes first, without adding
    // start to count, which could overflow. With 20 entries, start 18 and count 5, two are copied;
    // a start past the end copies none.
    for (std::size_t i = start; i < size && copied < count; ++i, ++copied)
        entries[copied] = UnpackEntry(object->entries[i]);
    return copied;
}
