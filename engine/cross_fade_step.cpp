#include <algorithm>
#include <cstdint>

#include "engine/effect_steps.h"
#include "engine/engine_state.h"
#include "engine/hold_step.h"
#include "engine/patterns.h"

namespace {

// The whole screen through the pattern the counter stood at when the tick
// began. Without a mask the copy keeps or clears everything, which still
// ends each phase on the picture or the background.
void MaskScreen(std::size_t level, int keep) {
    MaskedCopy(0, 0, Engine.ScreenWidth, Engine.ScreenHeight,
               ScreenPatternMask(CrossFadeLevels[level]), keep);
}

}  // namespace

// クロスフェイド: the picture dissolves in over the background and out into it
// through a screen-sized dither mask whose pattern follows the counter: up
// through 0, 2, 4, 6 on the way in, down from 7 to 0 on the way out. The
// patterns are nested, so keeping what is there on the way in and starting
// from the background on the way out both show exactly the pattern's 0-bits.
int CrossFadeStep() {
    // The sequencer keeps the counter within the table; a stray value must
    // not read past it.
    const std::size_t level = std::size_t(std::clamp<int>(Engine.StepCounter, 0, 4));
    switch (Engine.Phase) {
        case PhaseIn:
            ++Engine.StepCounter;
            MaskScreen(level, 1);
            if (Engine.StepCounter == 4)
                Engine.Phase = PhaseHold;
            break;
        case PhaseHold:
            // The last PhaseIn frame still lacks the 1-bits of pattern 6.
            HoldStep();
            FullCopy();
            break;
        case PhaseOut:
            --Engine.StepCounter;
            MaskScreen(level, 0);
            if (Engine.StepCounter < 0)
                Engine.Phase = PhaseLoad;
            break;
    }
    return 0;
}
