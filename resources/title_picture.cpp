#include <cstring>
#include <vector>

#include "resources/artwork.h"
#include "resources/image_resources.h"
#include "resources/median_cut.h"
#include "win16/gdi/dib.h"

namespace resources {
namespace {

constexpr int kWidth = 298;
constexpr int kHeight = 140;

// The title picture as a packed 8-bit bitmap with a full 256-colour table,
// bottom-up as bitmap resources are stored.
std::vector<BYTE> PackTitle() {
    const std::vector<Colour> art = DrawTitle(kWidth, kHeight);
    std::vector<std::uint32_t> rgb;
    rgb.reserve(art.size());
    for (const Colour& c : art)
        rgb.push_back(PackArgb(c) & 0xFFFFFF);
    const IndexedPicture picture = MedianCut(rgb, 256);

    const std::size_t row_bytes = (kWidth + 3) / 4 * 4;
    const std::size_t header = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
    std::vector<BYTE> dib(header + row_bytes * kHeight);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = kWidth;
    info.biHeight = kHeight;
    info.biPlanes = 1;
    info.biBitCount = 8;
    info.biCompression = BI_RGB;
    info.biSizeImage = DWORD(row_bytes * kHeight);
    info.biClrUsed = 256;
    std::memcpy(dib.data(), &info, sizeof info);
    // Unused entries past the picture's colours stay black.
    for (std::size_t i = 0; i < picture.table.size(); ++i) {
        const std::uint32_t c = picture.table[i];
        const RGBQUAD quad{BYTE(c), BYTE(c >> 8), BYTE(c >> 16), 0};
        std::memcpy(dib.data() + sizeof info + i * sizeof quad, &quad, sizeof quad);
    }
    for (int y = 0; y < kHeight; ++y) {
        BYTE* row = dib.data() + header + std::size_t(kHeight - 1 - y) * row_bytes;
        std::memcpy(row, picture.indices.data() + std::size_t(y) * kWidth, kWidth);
    }
    return dib;
}

std::span<const BYTE> TitlePicture() {
    static const std::vector<BYTE> dib = PackTitle();
    return dib;
}

}  // namespace

std::span<const BitmapResource> BitmapResources() {
    static const BitmapResource bitmaps[] = {{IDB_TITLE_PICTURE, TitlePicture}};
    return bitmaps;
}

}  // namespace resources
