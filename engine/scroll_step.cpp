#include <algorithm>

#include "engine/effect_steps.h"
#include "engine/engine_state.h"
#include "engine/hold_step.h"
#include "engine/sliding_step_unit.h"

// The picture scrolls in from the right edge and out at the left edge, one
// StepUnit of columns per tick. StepCounter counts the columns shown, in
// units, up in PhaseIn and down again in PhaseOut.
int ScrollStep() {
    const std::int16_t width = Engine.ScreenWidth;
    const std::int16_t height = Engine.ScreenHeight;
    const std::int16_t unit = SlidingStepUnit();
    std::int16_t& n = Engine.StepCounter;
    switch (Engine.Phase) {
        case PhaseIn: {
            // Held at the width, so a width that is no multiple of the unit
            // still ends on the whole picture.
            const std::int16_t shown = std::int16_t(std::min(n * unit, int(width)));
            if (shown < width)
                ++n;
            else
                Engine.Phase = PhaseHold;
            CopyFromSource(width - shown, 0, shown, height, 0, 0);
            FillBackground(0, 0, width - shown, height);
            break;
        }
        case PhaseHold:
            HoldStep();
            FullCopy();
            break;
        case PhaseOut: {
            // PhaseIn left n at the whole width, so the first frame here is
            // still the whole picture and the last is all background.
            std::int16_t shown = std::int16_t(std::min(n * unit, int(width)));
            if (shown > 0) {
                --n;
            } else {
                shown = 0;
                Engine.Phase = PhaseLoad;
            }
            CopyFromSource(0, 0, shown, height, width - shown, 0);
            FillBackground(shown, 0, width, height);
            break;
        }
    }
    return 0;
}
