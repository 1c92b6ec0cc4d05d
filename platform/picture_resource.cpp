#include "platform/picture_resource.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "win16/gdi/bitmap_import.h"
#include "win16/gdi/dib_reader.h"
#include "win16/gdi/gdi_object.h"
#include "win16/gdi/palette.h"
#include "win16/user/image_resources.h"

namespace {

struct OpenedBitmap {
    win16::gdi::DibReader reader;
    std::span<const BYTE> data;
};

// Resource data come from the program, but a reader checks them as it would
// a file's: a short or odd packed bitmap is refused, never read past.
std::optional<OpenedBitmap> OpenResource(HINSTANCE instance, WORD id, UINT usage,
                                         const win16::gdi::PaletteObject* palette) {
    const std::span<const BYTE> data = FindBitmapResource(instance, id);
    if (data.empty())
        return std::nullopt;
    auto reader = win16::gdi::DibReader::Open(data.data(), data.size(), usage, palette);
    if (!reader || reader->HeaderBytes() + reader->ImageBytes() > data.size())
        return std::nullopt;
    reader->Attach(data.data() + reader->HeaderBytes());
    return OpenedBitmap{*reader, data};
}

}  // namespace

HPALETTE PxLoadPicturePalette(HINSTANCE instance, WORD id, HPALETTE* result) {
    if (result != nullptr)
        *result = 0;
    const auto bitmap = OpenResource(instance, id, DIB_RGB_COLORS, nullptr);
    if (!bitmap || bitmap->reader.BitCount() > 8)
        return 0;
    const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(bitmap->data.data());
    const int full = 1 << bitmap->reader.BitCount();
    const int entries =
        info->biClrUsed != 0 && int(info->biClrUsed) < full ? int(info->biClrUsed) : full;
    const auto& table = bitmap->reader.Table();
    std::vector<std::byte> storage(sizeof(LOGPALETTE) +
                                   sizeof(PALETTEENTRY) * std::size_t(entries));
    auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = WORD(entries);
    for (int i = 0; i < entries; ++i) {
        const std::uint32_t c = table[std::size_t(i)];
        logical->palPalEntry[i] = {BYTE(c >> 16), BYTE(c >> 8), BYTE(c), 0};
    }
    const HPALETTE palette = CreatePalette(logical);
    if (result != nullptr)
        *result = palette;
    return palette;
}

HBITMAP PxLoadPictureBitmap(HINSTANCE instance, WORD id, HPALETTE palette) {
    if (palette != 0 && win16::gdi::LookupPalette(palette) == nullptr)
        return 0;
    // Surfaces are true colour: the picture keeps its own colours exactly,
    // which are the palette's when the palette came from the same table.
    const auto bitmap = OpenResource(instance, id, DIB_RGB_COLORS, nullptr);
    if (!bitmap)
        return 0;
    const win16::gdi::DibReader& reader = bitmap->reader;
    const int width = reader.Width(), height = reader.Height();
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        reader.DecodeRow(reader.Row(y), 0, width,
                         pixels.data() + std::size_t(y) * std::size_t(width));
    return win16::gdi::CreateBitmapFromPixels(width, height, pixels.data(), std::size_t(width));
}
