#include <algorithm>

#include "engine/effect_steps.h"
#include "engine/engine_state.h"
#include "engine/hold_step.h"

namespace {

constexpr int SlatCount = 8;

}  // namespace

// ブラインド: eight slats of the step unit's height open from their top edges
// downward, and close from their top edges downward on the way out.
int BlindStep() {
    const int width = Engine.ScreenWidth;
    const int unit = Engine.StepUnit;
    // On a screen lower than 40 pixels a fifth of the slat would be nothing
    // and the slats would never open; they open a row per tick instead.
    const int q = std::max(unit / 5, 1);
    FillBackground(0, 0, width, Engine.ScreenHeight);
    switch (Engine.Phase) {
        case PhaseIn: {
            ++Engine.StepCounter;
            const int h = std::min(q * Engine.StepCounter, unit);
            for (int i = 0; i < SlatCount; ++i)
                CopyFromSource(0, i * unit, width, h, 0, i * unit);
            if (h >= unit)
                Engine.Phase = PhaseHold;
            break;
        }
        case PhaseOut: {
            --Engine.StepCounter;
            const int h = q * Engine.StepCounter;
            for (int i = 0; i < SlatCount; ++i)
                CopyFromSource(0, (i + 1) * unit - h, width, h, 0, (i + 1) * unit - h);
            if (h <= 0)
                Engine.Phase = PhaseLoad;
            break;
        }
        case PhaseHold:
            // The rows below the eighth slat, when the height is not a
            // multiple of 8, come in only here.
            FullCopy();
            HoldStep();
            break;
    }
    return 0;
}
