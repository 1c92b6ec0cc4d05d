#include <algorithm>

#include "engine/effect_steps.h"
#include "engine/engine_state.h"
#include "engine/hold_step.h"
#include "engine/sliding_step_unit.h"

// Bands of one StepUnit drop from the top edge and pile up from the bottom;
// on the way out they drop off the bottom edge one after another.

namespace {

struct BlockState {
    // y on the WorkSurface where the moving band is drawn.
    std::int16_t BandTop = 0;
    // y of the moving band in the SourceSurface.
    std::int16_t BandSource = 0;
    std::int16_t BandHeight = 0;
};

BlockState Block;

void DrawBand() {
    CopyFromSource(0, Block.BandTop, Engine.ScreenWidth, Block.BandHeight, 0, Block.BandSource);
}

void BlockIn(std::int16_t unit) {
    const std::int16_t width = Engine.ScreenWidth;
    const std::int16_t height = Engine.ScreenHeight;
    std::int16_t& top = Block.BandTop;
    std::int16_t& source = Block.BandSource;
    if (Engine.StepCounter == 0) {
        // The first band lies wholly below the picture, so the phase opens
        // with a band's fall of plain background.
        Block.BandHeight = unit;
        source = height;
        top = 0;
        Engine.StepCounter = 1;
    }
    if (source <= 0) {
        // The top band once more, in place: a height that is no multiple of
        // the unit leaves the last band only partly drawn until now.
        source = 0;
        top = 0;
        Engine.Phase = PhaseHold;
    } else if (source > top) {
        top = std::int16_t(std::min(top + unit, int(source)));
    } else {
        // Landed bands are left alone; the band above starts at the top.
        source = std::int16_t(source - Block.BandHeight);
        top = 0;
    }
    FillBackground(0, 0, width, top);
    DrawBand();
}

void BlockHold() {
    const std::int16_t height = Engine.ScreenHeight;
    // A band taken from below the picture: the copy changes nothing, and the
    // frame PhaseIn completed stands.
    Block.BandTop = 0;
    Block.BandSource = height;
    Block.BandHeight = height;
    if (HoldStep() == 1)
        Engine.StepCounter = 0;
    DrawBand();
}

void BlockOut(std::int16_t unit) {
    const std::int16_t width = Engine.ScreenWidth;
    const std::int16_t height = Engine.ScreenHeight;
    std::int16_t& top = Block.BandTop;
    std::int16_t& source = Block.BandSource;
    std::int16_t& band = Block.BandHeight;
    if (Engine.StepCounter == 0) {
        band = unit;
        source = std::int16_t(height - unit);
        top = source;
        Engine.StepCounter = 1;
    }
    if (source <= 0) {
        // The top band holds only the rows left above the band before it.
        band = std::int16_t(band + source);
        source = 0;
    }
    if (top < height) {
        top = std::int16_t(top + unit);
    } else if (source == 0) {
        Engine.Phase = PhaseLoad;
    } else {
        // The band above starts one band height below its own place.
        top = source;
        source = std::int16_t(source - band);
    }
    FillBackground(0, top - unit, width, top);
    DrawBand();
}

}  // namespace

int BlockStep() {
    const std::int16_t unit = SlidingStepUnit();
    switch (Engine.Phase) {
        case PhaseIn:
            BlockIn(unit);
            break;
        case PhaseHold:
            BlockHold();
            break;
        case PhaseOut:
            BlockOut(unit);
            break;
    }
    return 0;
}
