#pragma once

// Text with tab stops, the background mode and the focus rectangle, as
// owner-drawn controls use them.

#include "win16/gdi/gdi_types.h"

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Both return the mode before; 0 for no live context or another mode.
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
// CLR_INVALID for no live context.
COLORREF GetTextColor(HDC dc);
COLORREF GetBkColor(HDC dc);

// count bytes of text at (x, y) as TextOut draws them, a tab moving on to
// the next of the count stops (pixels from origin; each stop at most once,
// in rising order). No stops: every 8 average characters; one stop: every
// that many pixels. In OPAQUE mode the text's box is filled with the
// background colour first. The width (low word) and height (high word) the
// text took; 0 for no live context, a null text or a negative count.
LONG TabbedTextOut(HDC dc, int x, int y, LPCSTR text, int count, int stop_count, const int* stops,
                   int origin);
// Inverts the dotted frame one pixel inside rect; drawing it twice takes it
// away again.
void DrawFocusRect(HDC dc, const RECT* rect);
