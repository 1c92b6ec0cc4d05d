#include <cstdint>

#include "engine/effect_steps.h"
#include "engine/engine_state.h"
#include "engine/hold_step.h"
#include "engine/patterns.h"
#include "win16/gdi/gdi.h"

std::int16_t CheckerPass = 0;

namespace {

// Blends one colour of the chequerboard's StepUnit-sized cells with the given
// pattern over the background: the cells with column + row odd in the first
// pass, the others in the second.
void DrawCells(std::int16_t level) {
    const int u = Engine.StepUnit;
    // A screen under 8 pixels high has cells of no size, and nothing to draw.
    if (u <= 0)
        return;
    const HBITMAP mask = MakePatternMask(u, u, level);
    // Cells that start on the right or bottom edge are visited too; they are
    // clipped to nothing. The coordinates are ints so that they cannot wrap.
    for (int k = 0; k * u <= Engine.ScreenHeight; ++k) {
        const int first = (k % 2 == 0) == (CheckerPass == 0) ? 1 : 0;
        for (int i = first; i * u <= Engine.ScreenWidth; i += 2)
            MaskedCopy(i * u, k * u, u, u, mask, 0);
    }
    DeleteObject(mask);
}

}  // namespace

// 市松: first one colour of a chequerboard dissolves in (background, half,
// whole), then the other; the way out runs the same patterns backwards. The
// counter runs 0..3 in each pass on the way in and 4..0 on the way out, and
// only 0..2 draw, so each pass has ticks that only wait.
int CheckerStep() {
    const std::int16_t n = Engine.StepCounter;
    if (n >= 0 && n < 3)
        DrawCells(CheckerLevels[std::size_t(n)]);
    switch (Engine.Phase) {
        case PhaseIn:
            ++Engine.StepCounter;
            if (CheckerPass == 0 && Engine.StepCounter > 3) {
                CheckerPass = 1;
                Engine.StepCounter = 0;
            } else if (Engine.StepCounter > 3) {
                // Left at 4, where PhaseOut begins.
                CheckerPass = 0;
                Engine.Phase = PhaseHold;
            }
            break;
        case PhaseOut:
            --Engine.StepCounter;
            if (CheckerPass == 0 && Engine.StepCounter < 0) {
                CheckerPass = 1;
                Engine.StepCounter = 4;
            } else if (Engine.StepCounter < 0) {
                Engine.Phase = PhaseLoad;
                CheckerPass = 0;
            }
            break;
        case PhaseHold:
            HoldStep();
            break;
    }
    return 0;
}
