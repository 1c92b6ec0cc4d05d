#include <algorithm>

#include "engine/effect_steps.h"
#include "engine/engine_state.h"
#include "engine/hold_step.h"

// ウィンクワイプ: a strip of the picture, centred vertically, opens up and down
// like an eye and closes the same way.
int WinkWipeStep() {
    const int width = Engine.ScreenWidth;
    const int height = Engine.ScreenHeight;
    // A screen lower than 8 pixels has no step unit; one row keeps the eye
    // opening.
    const int unit = std::max<int>(Engine.StepUnit, 1);
    switch (Engine.Phase) {
        case PhaseIn: {
            // The strip only grows, and always over the one before it, so
            // nothing needs clearing.
            ++Engine.StepCounter;
            int h = Engine.StepCounter * unit;
            int y = 0;
            if (h < height) {
                y = (height - h) / 2;
            } else {
                h = height;
                Engine.Phase = PhaseHold;
            }
            CopyFromSource(0, y, width, h, 0, y);
            break;
        }
        case PhaseOut: {
            --Engine.StepCounter;
            int h = Engine.StepCounter * unit;
            int y = (height - h) / 2;
            if (h <= 0) {
                h = 0;
                y = 0;
                Engine.Phase = PhaseLoad;
            }
            // What stays of the strip is already on the WorkSurface.
            FillBackground(0, 0, width, y);
            FillBackground(0, y + h, width, height);
            break;
        }
        case PhaseHold:
            HoldStep();
            FullCopy();
            break;
    }
    return 0;
}
