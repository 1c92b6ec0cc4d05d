#include "platform/slider_paint.h"

#include <algorithm>

#include "platform/slider_layout.h"
#include "win16/gdi/brush.h"
#include "win16/gdi/fillrect.h"
#include "win16/gdi/object_calls.h"

namespace platform {
namespace {

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    if (left >= right || top >= bottom)
        return;
    const HBRUSH brush = CreateSolidBrush(colour);
    const RECT rect{left, top, right, bottom};
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void PaintTicks(HDC dc, const SliderLayout& layout, const SliderState& state, COLORREF colour) {
    const long range = long(state.maximum) - state.minimum;
    const int centre = layout.left + layout.thumb_width / 2 - layout.line / 2;
    // Ticks closer than a few lines blur into a bar: then only the ends.
    const bool every_step = range > 0 && layout.travel / range >= 3 * layout.line;
    const long stride = every_step ? 1 : std::max(range, 1L);
    for (long step = 0; step <= range; step += stride) {
        const int x =
            centre + int(range > 0 ? (step * layout.travel * 2 + range) / (range * 2) : 0);
        Fill(dc, x, layout.tick_top, x + layout.line, layout.tick_bottom, colour);
    }
}

// Dots of one line's length, so the ring stays a ring at any DPI.
void PaintFocusRing(HDC dc, const SliderLayout& layout, const SliderState& state, COLORREF colour) {
    const int line = layout.line;
    const int w = state.width, h = state.height;
    for (int x = 0; x < w; x += 2 * line) {
        Fill(dc, x, 0, std::min(x + line, w), line, colour);
        Fill(dc, x, h - line, std::min(x + line, w), h, colour);
    }
    for (int y = 2 * line; y < h - line; y += 2 * line) {
        Fill(dc, 0, y, line, std::min(y + line, h - line), colour);
        Fill(dc, w - line, y, w, std::min(y + line, h - line), colour);
    }
}

}  // namespace

const SliderLook& EnabledSliderLook() {
    static const SliderLook look{.face = RGB(240, 240, 240),
                                 .track = RGB(188, 188, 188),
                                 .filled = RGB(0, 103, 192),
                                 .tick = RGB(112, 112, 112),
                                 .thumb = RGB(0, 103, 192),
                                 .thumb_edge = RGB(0, 58, 120),
                                 .focus = RGB(0, 0, 0)};
    return look;
}

const SliderLook& DisabledSliderLook() {
    static const SliderLook look{.face = RGB(240, 240, 240),
                                 .track = RGB(214, 214, 214),
                                 .filled = RGB(214, 214, 214),
                                 .tick = RGB(190, 190, 190),
                                 .thumb = RGB(204, 204, 204),
                                 .thumb_edge = RGB(160, 160, 160),
                                 .focus = RGB(0, 0, 0)};
    return look;
}

void PaintSlider(HDC dc, const SliderState& state) {
    const SliderLook& look = state.enabled ? EnabledSliderLook() : DisabledSliderLook();
    const SliderLayout layout = LayOutSlider(state.width, state.height);
    Fill(dc, 0, 0, state.width, state.height, look.face);

    const int thumb = ThumbLeft(layout, state.minimum, state.maximum, state.position);
    const int track_left = layout.left + layout.thumb_width / 2;
    const int track_right = layout.left + layout.travel + (layout.thumb_width + 1) / 2;
    const int track_bottom = layout.track_top + layout.track_height;
    const int split = thumb + layout.thumb_width / 2;
    Fill(dc, track_left, layout.track_top, split, track_bottom, look.filled);
    Fill(dc, split, layout.track_top, track_right, track_bottom, look.track);
    PaintTicks(dc, layout, state, look.tick);

    const int edge = layout.line;
    const int thumb_bottom = layout.thumb_top + layout.thumb_height;
    Fill(dc, thumb, layout.thumb_top, thumb + layout.thumb_width, thumb_bottom, look.thumb_edge);
    Fill(dc, thumb + edge, layout.thumb_top + edge, thumb + layout.thumb_width - edge,
         thumb_bottom - edge, look.thumb);

    if (state.focused)
        PaintFocusRing(dc, layout, state, look.focus);
}

}  // namespace platform
