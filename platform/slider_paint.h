#pragma once

// The slider's look: a track filled up to the thumb, a tick at every step,
// the thumb, and a dotted focus ring while it has the focus.

#include "win16/gdi/gdi_types.h"

namespace platform {

struct SliderLook {
    COLORREF face;
    COLORREF track;
    COLORREF filled;
    COLORREF tick;
    COLORREF thumb;
    COLORREF thumb_edge;
    COLORREF focus;
};

const SliderLook& EnabledSliderLook();
const SliderLook& DisabledSliderLook();

struct SliderState {
    int width;
    int height;
    int minimum;
    int maximum;
    int position;
    bool enabled;
    bool focused;
};

// Paints the whole client area.
void PaintSlider(HDC dc, const SliderState& state);

}  // namespace platform
