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

namespace {

// Fills width x height of dc's bitmap with the pattern tiled from its corner.
void FillPattern(HDC dc, int width, int height, int pattern) {
    // The brush keeps its own copy of the 8x8 pixels, so the tile can go at once.
    const HBITMAP tile = CreateBitmap(8, 8, 1, 1, DitherPatterns[std::size_t(pattern)].data());
    const HBRUSH brush = CreatePatternBrush(tile);
    DeleteObject(tile);
    // A fresh context's black text and white background make the brush's
    // 0-bits 0 and its 1-bits 1, and its origin is the mask's top-left.
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
}

}  // namespace

HBITMAP MakePatternMask(int width, int height, int pattern) {
    win16::gdi::MemoryDc mask(Engine.WorkSurface.dc, CreateBitmap(width, height, 1, 1, nullptr));
    FillPattern(mask.Dc(), width, height, pattern);
    return mask.Release();
}

HBITMAP ScreenPatternMask(int pattern) {
    EngineSurface& kept = Engine.ScreenMask;
    BITMAP info{};
    if (kept.dc != 0 &&
        (GetObject(kept.bitmap, sizeof info, &info) != int(sizeof info) ||
         info.bmWidth != Engine.ScreenWidth || info.bmHeight != Engine.ScreenHeight))
        FreeEngineSurface(kept);
    if (kept.dc == 0) {
        win16::gdi::MemoryDc mask(
            Engine.WorkSurface.dc,
            CreateBitmap(Engine.ScreenWidth, Engine.ScreenHeight, 1, 1, nullptr));
        if (!mask)
            return 0;
        const win16::gdi::MemoryDc::Parts parts = mask.Detach();
        kept = {.dc = parts.dc, .bitmap = parts.bitmap, .replaced = parts.replaced};
    }
    FillPattern(kept.dc, Engine.ScreenWidth, Engine.ScreenHeight, pattern);
    return kept.bitmap;
}

void MaskedCopy(int x, int y, int w, int h, HBITMAP mask, int keep) {
    if (w <= 0 || h <= 0)
        return;
    const HDC work = Engine.WorkSurface.dc;
    const HDC source = Engine.SourceSurface.dc;
    // One pass: the source where the mask is 0; where it is 1, the WorkSurface
    // as it is, or the background brush.
    if (keep != 0) {
        MaskBlt(work, x, y, w, h, source, x, y, mask, 0, 0, MAKEROP4(DSTCOPY, SRCCOPY));
        return;
    }
    const HGDIOBJ previous = SelectObject(work, BackgroundBrush());
    MaskBlt(work, x, y, w, h, source, x, y, mask, 0, 0, MAKEROP4(PATCOPY, SRCCOPY));
    SelectObject(work, previous);
}
