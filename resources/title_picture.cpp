/*
 * Produces the title picture as a bitmap resource. The artwork is drawn in floating-point colour,
 * MedianCut chooses its colour table, Dither assigns the pixels anew from the unrounded artwork,
 * and PackTitle lays header, table and rows out in one block. The work is done when the bitmap is
 * first asked for, and the result is kept for later calls.
 */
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

// The sky's long gradients fall into visible bands with 256 colours; an
// ordered dither of a few levels between neighbours breaks them up.
void Dither(const std::vector<Colour>& art, IndexedPicture& picture) {
    constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    constexpr float kStrength = 5.0f;  // in levels of 255
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t at = std::size_t(y) * kWidth + std::size_t(x);
            // Maps the matrix's 0 to 15 to about -0.47 to +0.47, so a pixel moves by at most some
            // 2.3 levels. The same offset goes to all three channels, which shifts brightness
            // rather than hue.
            const float offset = (float(kBayer[y % 4][x % 4]) + 0.5f) / 16.0f - 0.5f;
            const float r = art[at].r * 255 + offset * kStrength;
            const float g = art[at].g * 255 + offset * kStrength;
            const float b = art[at].b * 255 + offset * kStrength;
            float best = 1e30f;
            for (std::size_t i = 0; i < picture.table.size(); ++i) {
                const std::uint32_t c = picture.table[i];
                const float dr = r - float((c >> 16) & 0xFF), dg = g - float((c >> 8) & 0xFF),
                            db = b - float(c & 0xFF);
                const float d = dr * dr + dg * dg + db * db;
                if (d < best) {
                    best = d;
                    // Replaces the index MedianCut chose; just its table is kept.
                    picture.indices[at] = std::uint8_t(i);
                }
            }
        }
    }
}

// The title picture as a packed 8-bit bitmap with a full 256-colour table,
// bottom-up as bitmap resources are stored.
std::vector<BYTE> PackTitle() {
    const std::vector<Colour> art = DrawTitle(kWidth, kHeight);
    std::vector<std::uint32_t> rgb;
    rgb.reserve(art.size());
    for (const Colour& c : art)
        rgb.push_back(PackArgb(c) & 0xFFFFFF);
    IndexedPicture picture = MedianCut(rgb, 256);
    Dither(art, picture);

    // Bitmap rows are padded to four bytes: 298 pixels take 300.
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
        // RGBQUAD stores blue first, so the low byte of 0x00RRGGBB leads.
        const RGBQUAD quad{BYTE(c), BYTE(c >> 8), BYTE(c >> 16), 0};
        std::memcpy(dib.data() + sizeof info + i * sizeof quad, &quad, sizeof quad);
    }
    for (int y = 0; y < kHeight; ++y) {
        // Picture row 0 goes to stored row 139, the last one.
        BYTE* row = dib.data() + header + std::size_t(kHeight - 1 - y) * row_bytes;
        std::memcpy(row, picture.indices.data() + std::size_t(y) * kWidth, kWidth);
    }
    return dib;
}

std::span<const BYTE> TitlePicture() {
    // The span points into this static vector, which must outlive its users.
    static const std::vector<BYTE> dib = PackTitle();
    return dib;
}

}  // namespace

std::span<const BitmapResource> BitmapResources() {
    static const BitmapResource bitmaps[] = {{IDB_TITLE_PICTURE, TitlePicture}};
    return bitmaps;
}

}  // namespace resources
