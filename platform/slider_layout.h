#pragma once

// Where the slider's parts lie in its client area. Every measure follows the
// control's height, which dialog units already scale with the font and the
// screen, so the slider reads the same at 96 and at 192 DPI.

#include "win16/gdi/gdi_types.h"

namespace platform {

struct SliderLayout {
    // Thickness of the focus ring at the client's edge, and of the ticks.
    int line = 1;
    // The thumb's left edge travels [left, left + travel].
    int left = 0;
    int travel = 0;
    int thumb_width = 0;
    int thumb_top = 0;
    int thumb_height = 0;
    int track_top = 0;
    int track_height = 0;
    int tick_top = 0;
    int tick_bottom = 0;
};

SliderLayout LayOutSlider(int width, int height);

// The thumb's left edge for position in minimum..maximum.
int ThumbLeft(const SliderLayout& layout, int minimum, int maximum, int position);
// The position nearest to a thumb whose left edge is at x, within the range.
int PositionAt(const SliderLayout& layout, int minimum, int maximum, int x);

}  // namespace platform
