#include <algorithm>
#include <cstdint>

#include "engine/effect_steps.h"
#include "engine/engine_state.h"
#include "engine/hold_step.h"
#include "engine/patterns.h"

namespace {

// One cell position of every 5x5 block: each tick of a phase handles one
// position of MosaicOrder, so 25 ticks cover the screen.
void VisitCells(std::int16_t n, bool copy) {
    const int s = std::max(Engine.StepUnit / 5, 1);
    // The sequencer keeps n within the table; a stray value must not read
    // past it.
    const MosaicCell cell = MosaicOrder[std::size_t(std::clamp<int>(n, 0, 24))];
    // The coordinates are ints, not 16-bit, so a row can never wrap round
    // and run on past a screen close to 32767 pixels.
    for (int top = cell.row * s; top <= Engine.ScreenHeight; top += 5 * s)
        for (int left = cell.column * s; left <= Engine.ScreenWidth; left += 5 * s) {
            if (copy)
                CopyFromSource(left, top, s, s, left, top);
            else
                FillBackground(left, top, left + s, top + s);
        }
}

}  // namespace

// モザイク: the picture comes and goes in small square cells, one position of
// every 5x5 block of cells per tick.
int MosaicStep() {
    switch (Engine.Phase) {
        case PhaseIn:
            VisitCells(Engine.StepCounter, true);
            ++Engine.StepCounter;
            if (Engine.StepCounter >= 25) {
                // PhaseOut starts again from the first position.
                Engine.StepCounter = 0;
                Engine.Phase = PhaseHold;
            }
            break;
        case PhaseOut:
            VisitCells(Engine.StepCounter, false);
            ++Engine.StepCounter;
            if (Engine.StepCounter >= 25)
                Engine.Phase = PhaseLoad;
            break;
        case PhaseHold:
            HoldStep();
            break;
    }
    return 0;
}
