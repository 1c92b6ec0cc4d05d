// Writes the program's drawn resources as files, to look at them or to install
// the icon for the desktop: DIR/title.bmp (bitmap 701 as the program holds
// it), DIR/drag-cursor.png and DIR/icon-NxN.png for every icon size.

#include <QImage>
#include <QString>
#include <cstdio>
#include <cstring>

#include "resources/image_resources.h"

namespace {

bool WriteTitle(const QString& dir) {
    const auto bitmaps = resources::BitmapResources();
    const std::span<const BYTE> dib = bitmaps[0].load();
    // A file header in front of the packed bitmap makes it a .BMP file.
    QByteArray file(14, 0);
    const std::uint32_t size = std::uint32_t(14 + dib.size());
    const std::uint32_t bits = 14 + 40 + 256 * 4;
    file[0] = 'B';
    file[1] = 'M';
    std::memcpy(file.data() + 2, &size, 4);
    std::memcpy(file.data() + 10, &bits, 4);
    file.append(reinterpret_cast<const char*>(dib.data()), qsizetype(dib.size()));
    QImage image = QImage::fromData(file, "BMP");
    return !image.isNull() && image.save(dir + "/title.bmp", "BMP") &&
           image.scaled(image.size() * 2).save(dir + "/title-x2.png");
}

bool WriteCursor(const QString& dir) {
    const CursorImage& cursor = resources::CursorResources()[0].load();
    QImage image(cursor.width, cursor.height, QImage::Format_ARGB32);
    const int row = cursor.width / 8;
    for (int y = 0; y < cursor.height; ++y) {
        for (int x = 0; x < cursor.width; ++x) {
            const int byte = y * row + x / 8, bit = 0x80 >> (x % 8);
            const bool transparent = cursor.and_mask[byte] & bit;
            const bool white = cursor.xor_mask[byte] & bit;
            image.setPixel(x, y, transparent ? 0x00000000u : white ? 0xFFFFFFFFu : 0xFF000000u);
        }
    }
    return image.scaled(image.size() * 4).save(dir + "/drag-cursor.png");
}

bool WriteIcons(const QString& dir) {
    for (const IconImage& icon : resources::IconResources()[0].load()) {
        QImage image(reinterpret_cast<const uchar*>(icon.pixels.data()), icon.width, icon.width,
                     QImage::Format_ARGB32);
        if (!image.save(QString("%1/icon-%2x%2.png").arg(dir).arg(icon.width)))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: resource-art DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!WriteTitle(dir) || !WriteCursor(dir) || !WriteIcons(dir)) {
        std::fprintf(stderr, "resource-art: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
