#pragma once

// The fixed patterns of the patterned transitions (モザイク, 市松,
// クロスフェイド) and the two routines that blend the picture into the
// WorkSurface through a monochrome mask.

#include <array>
#include <cstdint>

#include "win16/gdi/gdi_types.h"

// Eight 8x8 monochrome dither patterns of falling density, each as the 16
// bytes of an 8x8 monochrome bitmap (a row is one byte of pixels, leftmost in
// the highest bit, then a zero byte of padding). Every pattern's 1-bits lie
// within those of the one before, so pattern k lets 0, 12.5, 25, 50, 62.5,
// 75, 87.5 or 100 % of the picture through for k = 0 ... 7.
inline constexpr int DitherPatternCount = 8;
extern const std::array<std::array<BYTE, 16>, DitherPatternCount> DitherPatterns;

// The cells of a 5x5 block in the order モザイク visits them, column first.
struct MosaicCell {
    std::int16_t column;
    std::int16_t row;
};
extern const std::array<MosaicCell, 25> MosaicOrder;

// The patterns of the three drawing ticks of each 市松 pass.
extern const std::array<std::int16_t, 3> CheckerLevels;
// The patterns of クロスフェイド, by StepCounter.
extern const std::array<std::int16_t, 5> CrossFadeLevels;

// 0 while 市松 works on the first half of its cells, 1 on the second; 0
// again at the end of PhaseIn and of PhaseOut.
extern std::int16_t CheckerPass;

// A new width x height monochrome mask with DitherPatterns[pattern] tiled
// from its own top-left corner. The caller deletes it.
HBITMAP MakePatternMask(int width, int height, int pattern);
// The same over the whole screen, in the one screen-sized mask the show
// keeps, so that a tick makes no screen-sized bitmap. It stays the engine's;
// 0 when it cannot be made.
HBITMAP ScreenPatternMask(int pattern);

// Over the w x h rectangle at (x, y) of the screen: where the mask bit is 0
// the WorkSurface takes the SourceSurface pixel; where it is 1 the WorkSurface
// keeps its pixel when keep is 1 and becomes background when keep is 0.
// Pixels outside the screen are not touched. The mask stays the caller's.
void MaskedCopy(int x, int y, int w, int h, HBITMAP mask, int keep);
