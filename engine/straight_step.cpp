#include "engine/effect_steps.h"
#include "engine/engine_state.h"
#include "engine/hold_step.h"

// The plain cut: the whole picture on the first tick, gone after the last.
int StraightStep() {
    switch (Engine.Phase) {
        case PhaseIn:
            Engine.Phase = PhaseHold;
            break;
        case PhaseOut:
            Engine.Phase = PhaseLoad;
            break;
        case PhaseHold:
            HoldStep();
            break;
    }
    FullCopy();
    return 0;
}
