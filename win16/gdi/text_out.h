#pragma once

// One line of code page 932 text drawn into a context's surface. The glyphs
// come from Qt, which is the only thing this layer asks of it; the pixels
// stay ours, so the surface keeps its format whatever Qt would have written.

#include <string_view>

#include "win16/gdi/gdi_types.h"

namespace win16::gdi {

// The system font's line height in pixels until the window layer sets it.
inline constexpr int kDefaultTextHeight = 16;

// The line height TextOut and TabbedTextOut draw at: the system font's, which
// the window layer sets from the dialogs' font so owner-drawn rows match the
// controls around them at every DPI. Heights outside 1..1024 are ignored.
int SystemTextHeight();
void SetSystemTextHeight(int height);

struct TextExtent {
    int width = 0;
    int height = 0;
};

// The box the line takes at pixel_height (1..1024): the advance of its
// characters by the font's line height. {0, 0} for text that code page 932
// cannot decode or a height outside that range.
TextExtent MeasureTextLine(std::string_view cp932, int pixel_height);

// Draws the line with the top-left of its box at (x, y) in the context's
// text colour, antialiased over the pixels already there (nothing behind the
// glyphs is painted), clipped to the surface. On a monochrome surface a pixel
// takes the text colour where a glyph covers at least half of it. false, with
// nothing drawn, for no live context or text MeasureTextLine refuses.
bool DrawTextLine(HDC dc, int x, int y, std::string_view cp932, int pixel_height);

}  // namespace win16::gdi

// count bytes of text at (x, y), SystemTextHeight() high, as DrawTextLine
// draws them. FALSE for a null text, a negative count or DrawTextLine's
// refusals; a count of 0 draws nothing and succeeds.
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
