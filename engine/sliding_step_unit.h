#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/engine_state.h"

// The pixel step of the sliding effects. A screen under 8 pixels tall has a
// StepUnit of 0, with which no band, row or column would ever move and the
// phase would never end; such a screen moves by one pixel per tick instead.
inline std::int16_t SlidingStepUnit() {
    return std::max<std::int16_t>(Engine.StepUnit, 1);
}
