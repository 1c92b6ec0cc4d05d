/*
 * Builds a GDI palette from a colour table, one entry per colour in table order, so a pixel's
 * index names the same colour in both.
 */
#include "platform/picture_palette.h"

#include <cstddef>
#include <memory>

#include "win16/gdi/palette.h"

namespace platform {

HPALETTE PaletteOfColours(const QList<QRgb>& colours) {
    if (colours.isEmpty() || colours.size() > 256)
        return 0;
    // The entries run on past the end of the struct, so header and colours share one block.
    const std::size_t bytes =
        sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * std::size_t(colours.size());
    std::unique_ptr<std::byte[]> storage(new std::byte[bytes]());
    auto* palette = reinterpret_cast<LOGPALETTE*>(storage.get());
    palette->palVersion = 0x300;
    palette->palNumEntries = WORD(colours.size());
    for (qsizetype i = 0; i < colours.size(); ++i)
        palette->palPalEntry[i] = PALETTEENTRY{BYTE(qRed(colours[i])), BYTE(qGreen(colours[i])),
                                               BYTE(qBlue(colours[i])), 0};
    return CreatePalette(palette);
}

}  // namespace platform
