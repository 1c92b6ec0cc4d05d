#include <algorithm>
#include <cstdint>

#include "engine/effect_steps.h"
#include "engine/engine_state.h"
#include "engine/hold_step.h"
#include "engine/patterns.h"
#include "win16/gdi/gdi.h"

// クロスフェイド: the picture dissolves in over the background and out into it
// through a screen-sized dither mask whose pattern follows the counter: up
// through 0, 2, 4, 6 on the way in, down from 7 to 0 on the way out. The
// patterns are nested, so keeping what is there on the way in and starting
// from the background on the way out both show exactly the pattern's 0-bits.
int CrossFadeStep() {
    // The sequencer keeps the counter within the table; a stray value must
    // not read past it.
    const std::size_t level = std::size_t(std::clamp<int>(Engine.StepCounter, 0, 4));
    const HBITMAP mask =
        MakePatternMask(Engine.ScreenWidth, Engine.ScreenHeight, CrossFadeLevels[level]);
    switch (Engine.Phase) {
        case PhaseIn:
            ++Engine.StepCounter;
            MaskedCopy(0, 0, Engine.ScreenWidth, Engine.ScreenHeight, mask, 1);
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
            MaskedCopy(0, 0, Engine.ScreenWidth, Engine.ScreenHeight, mask, 0);
            if (Engine.StepCounter < 0)
                Engine.Phase = PhaseLoad;
            break;
    }
    DeleteObject(mask);
    return 0;
}
