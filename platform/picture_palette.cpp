#include "platform/picture_palette.h"

#include <QColor>
#include <cstdlib>
#include <memory>

#include "win16/gdi/palette.h"

namespace platform {

HPALETTE PaletteOfImage(const QImage& image) {
    if (image.format() != QImage::Format_Indexed8)
        return 0;
    const QList<QRgb> table = image.colorTable();
    if (table.isEmpty() || table.size() > 256)
        return 0;
    const std::size_t bytes = sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * std::size_t(table.size());
    std::unique_ptr<std::byte[]> storage(new std::byte[bytes]());
    auto* palette = reinterpret_cast<LOGPALETTE*>(storage.get());
    palette->palVersion = 0x300;
    palette->palNumEntries = WORD(table.size());
    for (qsizetype i = 0; i < table.size(); ++i)
        palette->palPalEntry[i] =
            PALETTEENTRY{BYTE(qRed(table[i])), BYTE(qGreen(table[i])), BYTE(qBlue(table[i])), 0};
    return CreatePalette(palette);
}

}  // namespace platform
