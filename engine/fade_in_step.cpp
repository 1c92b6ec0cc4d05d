#include <algorithm>
#include <cstdint>

#include "engine/effect_steps.h"
#include "engine/engine_state.h"
#include "engine/hold_step.h"

namespace {

// Fills the screen but the box, which the copy covers: filling it first
// would write every pixel of the box twice, and at its largest the box is
// the whole screen.
void FillAround(int x, int y, int w, int h) {
    const int width = Engine.ScreenWidth;
    const int height = Engine.ScreenHeight;
    const int left = std::clamp(x, 0, width);
    const int top = std::clamp(y, 0, height);
    const int right = std::clamp(x + std::max(w, 0), left, width);
    const int bottom = std::clamp(y + std::max(h, 0), top, height);
    if (left == right || top == bottom) {
        FillBackground(0, 0, width, height);
        return;
    }
    FillBackground(0, 0, width, top);
    FillBackground(0, top, left, bottom);
    FillBackground(right, top, width, bottom);
    FillBackground(0, bottom, width, height);
}

}  // namespace

// フェイドイン: a box of the picture, centred on the screen, grows by an eighth
// of the screen per tick and shrinks again on the way out.
int FadeInStep() {
    const int width = Engine.ScreenWidth;
    const int height = Engine.ScreenHeight;
    // Below 8 pixels an eighth would be nothing and the box would never grow.
    const int step_x = std::max(width / 8, 1);
    const int step_y = std::max(height / 8, 1);
    int w = width;
    int h = height;
    switch (Engine.Phase) {
        case PhaseIn:
            w = step_x * Engine.StepCounter;
            h = step_y * Engine.StepCounter;
            ++Engine.StepCounter;
            if (w >= width || h >= height) {
                w = width;
                h = height;
                Engine.Phase = PhaseHold;
            }
            break;
        case PhaseOut:
            // PhaseOut starts one step past the box that completed PhaseIn.
            w = step_x * Engine.StepCounter;
            h = step_y * Engine.StepCounter;
            --Engine.StepCounter;
            if (w > width || h > height) {
                // A box past the screen on either side stands for the whole
                // picture, as the last PhaseIn frame did; on a small screen
                // whose other side lags behind, the box alone would leave a
                // border of background round it.
                w = width;
                h = height;
            } else if (w <= 0 || h <= 0) {
                w = 0;
                h = 0;
                Engine.Phase = PhaseLoad;
            }
            break;
        case PhaseHold:
            HoldStep();
            break;
    }
    const int x = (width - w) / 2;
    const int y = (height - h) / 2;
    FillAround(x, y, w, h);
    CopyFromSource(x, y, w, h, x, y);
    return 0;
}
