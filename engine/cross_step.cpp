#include "engine/effect_steps.h"
#include "engine/engine_state.h"
#include "engine/hold_step.h"

namespace {

// Each corner of the screen shows the part of the picture's central area
// that lies toward it, the picture's centre at the piece's inner corner.
void DrawCorners(int n) {
    const int width = Engine.ScreenWidth;
    const int height = Engine.ScreenHeight;
    const int cx = ((width / 8) * n) / 2;
    const int cy = ((height / 8) * n) / 2;
    const int w2 = width / 2;
    const int h2 = height / 2;
    CopyFromSource(0, 0, cx, cy, w2 - cx, h2 - cy);
    CopyFromSource(width - cx, 0, cx, cy, w2, h2 - cy);
    CopyFromSource(width - cx, height - cy, cx, cy, w2, h2);
    CopyFromSource(0, height - cy, cx, cy, w2 - cx, h2);
}

}  // namespace

// 十文字: four quarters grow out of the corners toward the centre, narrowing
// a cross of background between them; the hold completes the picture.
int CrossStep() {
    switch (Engine.Phase) {
        case PhaseIn:
            // Every piece covers the smaller one it grows from, so nothing
            // needs clearing.
            ++Engine.StepCounter;
            if (Engine.StepCounter >= 5)
                Engine.Phase = PhaseHold;
            DrawCorners(Engine.StepCounter);
            break;
        case PhaseOut:
            --Engine.StepCounter;
            if (Engine.StepCounter <= 0)
                Engine.Phase = PhaseLoad;
            FillBackground(0, 0, Engine.ScreenWidth, Engine.ScreenHeight);
            DrawCorners(Engine.StepCounter);
            break;
        case PhaseHold:
            FullCopy();
            HoldStep();
            break;
    }
    return 0;
}
