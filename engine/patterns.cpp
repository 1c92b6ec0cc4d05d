#include "engine/patterns.h"

#include "engine/engine_state.h"
#include "win16/gdi/gdi.h"

namespace {

// One 8x8 monochrome bitmap's bits from the pixel bytes of its eight rows.
constexpr std::array<BYTE, 16> PatternRows(BYTE r0, BYTE r1, BYTE r2, BYTE r3, BYTE r4, BYTE r5,
                                           BYTE r6, BYTE r7) {
    return {r0, 0, r1, 0, r2, 0, r3, 0, r4, 0, r5, 0, r6, 0, r7, 0};
}

}  // namespace

const std::array<std::array<BYTE, 16>, DitherPatternCount> DitherPatterns = {
    PatternRows(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF),
    PatternRows(0xFF, 0xBB, 0xFF, 0xEE, 0xFF, 0xBB, 0xFF, 0xEE),
    PatternRows(0xFF, 0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF, 0xAA),
    PatternRows(0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA),
    PatternRows(0x55, 0x88, 0x55, 0x22, 0x55, 0x88, 0x55, 0x22),
    PatternRows(0x55, 0x00, 0x55, 0x00, 0x55, 0x00, 0x55, 0x00),
    PatternRows(0x44, 0x00, 0x11, 0x00, 0x44, 0x00, 0x11, 0x00),
    PatternRows(0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00),
};

// Each of the 25 cells of a block occurs once.
const std::array<MosaicCell, 25> MosaicOrder = {{
    {2, 2}, {3, 3}, {1, 3}, {1, 1}, {3, 1}, {4, 2}, {4, 4}, {2, 4}, {0, 4},
    {0, 2}, {0, 0}, {2, 0}, {4, 0}, {3, 2}, {2, 3}, {1, 2}, {2, 1}, {4, 1},
    {4, 3}, {3, 4}, {1, 4}, {0, 3}, {0, 1}, {1, 0}, {3, 0},
}};

const std::array<std::int16_t, 3> CheckerLevels = {0, 3, 7};
const std::array<std::int16_t, 5> CrossFadeLevels = {0, 2, 4, 6, 7};

HBITMAP MakePatternMask(int width, int height, int pattern) {
    // The brush keeps its own copy of the 8x8 pixels, so the tile can go at once.
    const HBITMAP tile = CreateBitmap(8, 8, 1, 1, DitherPatterns[std::size_t(pattern)].data());
    const HBRUSH brush = CreatePatternBrush(tile);
    DeleteObject(tile);

    win16::gdi::MemoryDc mask(Engine.WorkSurface.dc, CreateBitmap(width, height, 1, 1, nullptr));
    // A fresh context's black text and white background make the brush's
    // 0-bits 0 and its 1-bits 1, and its origin is the mask's top-left.
    const RECT all{0, 0, width, height};
    FillRect(mask.Dc(), &all, brush);
    DeleteObject(brush);
    return mask.Release();
}

void MaskedCopy(int x, int y, int w, int h, HBITMAP mask, int keep) {
    if (w <= 0 || h <= 0)
        return;
    const HDC work = Engine.WorkSurface.dc;
    const HDC source = Engine.SourceSurface.dc;
    if (keep == 0)
        FillBackground(x, y, x + w, y + h);

    const auto mask_dc = win16::gdi::MemoryDc::Borrowing(work, mask);
    const win16::gdi::MemoryDc piece(source, CreateCompatibleBitmap(source, w, h));
    BitBlt(piece.Dc(), 0, 0, w, h, source, x, y, SRCCOPY);
    const win16::gdi::MemoryDc inverse(work, CreateBitmap(w, h, 1, 1, nullptr));
    BitBlt(inverse.Dc(), 0, 0, w, h, mask_dc.Dc(), 0, 0, NOTSRCCOPY);

    // Monochrome drawn on colour becomes the contexts' default black for 0
    // and white for 1, so the piece turns black under the mask's 1-bits and
    // the WorkSurface black under its 0-bits; OR then joins the two.
    BitBlt(piece.Dc(), 0, 0, w, h, inverse.Dc(), 0, 0, SRCAND);
    BitBlt(work, x, y, w, h, mask_dc.Dc(), 0, 0, SRCAND);
    BitBlt(work, x, y, w, h, piece.Dc(), 0, 0, SRCPAINT);
}
