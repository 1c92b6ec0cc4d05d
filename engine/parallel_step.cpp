#include <algorithm>

#include "engine/effect_steps.h"
#include "engine/engine_state.h"
#include "engine/hold_step.h"
#include "engine/sliding_step_unit.h"

// The screen is cut into columns one StepUnit wide that move vertically in
// alternating directions: the first column and every second one after it
// rise, the others sink.

namespace {

// How many rows of every column are shown.
std::int16_t ParallelDepth = 0;

// Calls draw(x, w, rising) for every column from the left. The last column
// is narrowed so that it ends at the right edge.
template <typename Draw>
void ForEachColumn(std::int16_t unit, Draw draw) {
    const std::int16_t width = Engine.ScreenWidth;
    bool rising = true;
    for (int x = 0; x < width; x += unit) {
        draw(x, std::min(int(unit), width - x), rising);
        rising = !rising;
    }
}

void ParallelIn(std::int16_t unit) {
    const std::int16_t height = Engine.ScreenHeight;
    std::int16_t& depth = ParallelDepth;
    if (Engine.StepCounter == 0) {
        Engine.StepCounter = 1;
        depth = unit;
    }
    // Each tick covers what the one before drew, so nothing needs filling.
    ForEachColumn(unit, [&](int x, int w, bool rising) {
        if (rising)
            CopyFromSource(x, height - depth, w, depth, x, 0);
        else
            CopyFromSource(x, 0, w, depth, x, height - depth);
    });
    if (depth >= height)
        Engine.Phase = PhaseHold;
    depth = std::int16_t(std::min(depth + unit, int(height)));
}

void ParallelOut(std::int16_t unit) {
    const std::int16_t height = Engine.ScreenHeight;
    std::int16_t& depth = ParallelDepth;
    if (Engine.StepCounter != 0) {
        // PhaseIn and PhaseHold leave StepCounter at 1: the mark that this
        // phase is still to set up.
        Engine.StepCounter = 0;
        depth = height;
    }
    ForEachColumn(unit, [&](int x, int w, bool rising) {
        if (rising) {
            CopyFromSource(x, 0, w, depth, x, height - depth);
            FillBackground(x, depth, x + w, height);
        } else {
            CopyFromSource(x, height - depth, w, depth, x, 0);
            FillBackground(x, 0, x + w, height - depth);
        }
    });
    if (depth <= 0)
        Engine.Phase = PhaseLoad;
    depth = std::int16_t(std::max(depth - unit, 0));
}

}  // namespace

int ParallelStep() {
    const std::int16_t unit = SlidingStepUnit();
    switch (Engine.Phase) {
        case PhaseIn:
            ParallelIn(unit);
            break;
        case PhaseHold:
            FullCopy();
            HoldStep();
            break;
        case PhaseOut:
            ParallelOut(unit);
            break;
    }
    return 0;
}
