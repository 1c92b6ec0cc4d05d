#include "platform/slider_layout.h"

#include <algorithm>

namespace platform {

SliderLayout LayOutSlider(int width, int height) {
    SliderLayout layout;
    height = std::max(height, 0);
    width = std::max(width, 0);
    layout.line = std::max(1, height / 20);
    const int margin = layout.line + std::max(1, height / 10);
    const int inner = std::max(1, height - 2 * margin);
    layout.thumb_top = std::min(margin, height / 2);
    layout.thumb_height = std::max(1, inner * 5 / 7);
    layout.thumb_width = std::max(3, layout.thumb_height * 7 / 10);
    layout.left = margin;
    layout.travel = std::max(0, width - 2 * margin - layout.thumb_width);
    layout.track_height = std::max(2, (layout.thumb_height + 2) / 4);
    layout.track_top = layout.thumb_top + (layout.thumb_height - layout.track_height) / 2;
    layout.tick_top = layout.thumb_top + layout.thumb_height + std::max(1, inner / 14);
    layout.tick_bottom = std::max(layout.tick_top, height - margin);
    return layout;
}

int ThumbLeft(const SliderLayout& layout, int minimum, int maximum, int position) {
    const long range = long(maximum) - minimum;
    if (range <= 0)
        return layout.left;
    const long step = std::clamp<long>(long(position) - minimum, 0, range);
    return layout.left + int((step * layout.travel * 2 + range) / (range * 2));
}

int PositionAt(const SliderLayout& layout, int minimum, int maximum, int x) {
    const long range = long(maximum) - minimum;
    if (range <= 0 || layout.travel == 0)
        return minimum;
    const long offset = std::clamp<long>(long(x) - layout.left, 0, layout.travel);
    return minimum + int((offset * range * 2 + layout.travel) / (long(layout.travel) * 2));
}

}  // namespace platform
