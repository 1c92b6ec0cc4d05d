#include <algorithm>

#include "engine/effect_steps.h"
#include "engine/engine_state.h"
#include "engine/hold_step.h"
#include "engine/sliding_step_unit.h"

// The picture comes in row by row from the top, each row sliding in from the
// right edge; it goes out row by row from the top, each row sliding out at
// the left edge.

namespace {

struct StairsState {
    // x where the moving row starts on the WorkSurface.
    std::int16_t RowLeft = 0;
    std::int16_t RowTop = 0;
    std::int16_t RowHeight = 0;
};

StairsState Stairs;

void StairsIn(std::int16_t unit) {
    const std::int16_t width = Engine.ScreenWidth;
    std::int16_t& left = Stairs.RowLeft;
    std::int16_t& top = Stairs.RowTop;
    if (Engine.StepCounter == 0) {
        Stairs.RowHeight = unit;
        top = 0;
        left = width;
        Engine.StepCounter = 1;
    }
    if (top > Engine.ScreenHeight) {
        top = 0;
        Engine.Phase = PhaseHold;
    } else if (left <= 0) {
        // The row is in place; the next one starts wholly off screen, so
        // this tick copies nothing.
        left = width;
        top = std::int16_t(top + Stairs.RowHeight);
    } else {
        left = std::int16_t(std::max(left - unit, 0));
    }
    // Each copy covers the one before it, so nothing needs filling.
    CopyFromSource(left, top, width - left, Stairs.RowHeight, 0, top);
}

void StairsOut(std::int16_t unit) {
    const std::int16_t width = Engine.ScreenWidth;
    std::int16_t& left = Stairs.RowLeft;
    std::int16_t& top = Stairs.RowTop;
    if (Engine.StepCounter != 0) {
        // PhaseIn and PhaseHold leave StepCounter at 1: the mark that this
        // phase is still to set up.
        Stairs.RowHeight = unit;
        top = 0;
        left = 0;
        Engine.StepCounter = 0;
    }
    if (top > Engine.ScreenHeight) {
        Engine.Phase = PhaseLoad;
    } else if (left >= width) {
        left = 0;
        top = std::int16_t(top + Stairs.RowHeight);
    } else {
        // May pass the width: that tick only clears the row.
        left = std::int16_t(left + unit);
    }
    FillBackground(0, top, width, top + Stairs.RowHeight);
    CopyFromSource(0, top, width - left, Stairs.RowHeight, left, top);
}

}  // namespace

int StairsStep() {
    const std::int16_t unit = SlidingStepUnit();
    switch (Engine.Phase) {
        case PhaseIn:
            StairsIn(unit);
            break;
        case PhaseHold:
            FullCopy();
            HoldStep();
            break;
        case PhaseOut:
            StairsOut(unit);
            break;
    }
    return 0;
}
