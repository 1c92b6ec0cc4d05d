#include <algorithm>

#include "engine/effect_steps.h"
#include "engine/engine_state.h"
#include "engine/hold_step.h"
#include "engine/sliding_step_unit.h"

// The screen is cut into columns one StepUnit wide that move vertically in
// alternating directions: the first column and every second one after it
// rise, the others sink.

namespace {

// How many rows of every column are shown.
std::int16_t ParallelDepth = 0;

// Calls draw(x, w, rising) for every column from the left. The last column
// is narrowed so that it ends at the right edge.
template <typename Draw>
void ForEachColumn(std::int16_t unit, Draw draw) {
    const std::int16_t width = Engine.ScreenWidth;
    bool rising = true;
    for (int x = 0; x < width; x += unit) {
        draw(x, std::min(int(unit), width - x), rising);
        rising = !rising;
    }
}

// Calls draw(top, bottom) for bands of rows from the top. The columns are
// narrow: drawn whole one after another, each would walk the full height of
// both surfaces in slivers a screen row apart; band by band, each column
// goes on along rows the one before it has just touched, and the lines two
// columns share are still in the cache when the second one writes its part.
template <typename Draw>
void ForEachBand(Draw draw) {
    constexpr int kBandRows = 16;
    const int height = Engine.ScreenHeight;
    for (int top = 0; top < height; top += kBandRows)
        draw(top, std::min(top + kBandRows, height));
}

// The rows [top, bottom) of a copy of w x h from (x, sy) to (x, dy).
void CopyRows(int x, int dy, int w, int h, int sy, int top, int bottom) {
    const int first = std::max(dy, top);
    const int last = std::min(dy + h, bottom);
    if (first < last)
        CopyFromSource(x, first, w, last - first, x, sy + (first - dy));
}

void ParallelIn(std::int16_t unit) {
    const std::int16_t height = Engine.ScreenHeight;
    std::int16_t& depth = ParallelDepth;
    if (Engine.StepCounter == 0) {
        Engine.StepCounter = 1;
        depth = unit;
    }
    // Each tick covers what the one before drew, so nothing needs filling.
    // At full depth every column stands in its place: the whole picture.
    if (depth >= height)
        FullCopy();
    else
        ForEachBand([&](int top, int bottom) {
            ForEachColumn(unit, [&](int x, int w, bool rising) {
                if (rising)
                    CopyRows(x, height - depth, w, depth, 0, top, bottom);
                else
                    CopyRows(x, 0, w, depth, height - depth, top, bottom);
            });
        });
    if (depth >= height)
        Engine.Phase = PhaseHold;
    depth = std::int16_t(std::min(depth + unit, int(height)));
}

void ParallelOut(std::int16_t unit) {
    const std::int16_t height = Engine.ScreenHeight;
    std::int16_t& depth = ParallelDepth;
    if (Engine.StepCounter != 0) {
        // PhaseIn and PhaseHold leave StepCounter at 1: the mark that this
        // phase is still to set up.
        Engine.StepCounter = 0;
        depth = height;
    }
    if (depth >= height) {
        // Every column in its place: the whole picture, which the hold has
        // already put there, so the copy is skipped.
        FullCopy();
    } else {
        // The tick before showed unit more rows of every column, or all of
        // them, and filled past those; only the rows it showed beyond this
        // tick's need the background now.
        const int shown = std::min(depth + unit, int(height));
        ForEachBand([&](int top, int bottom) {
            ForEachColumn(unit, [&](int x, int w, bool rising) {
                if (rising) {
                    CopyRows(x, 0, w, depth, height - depth, top, bottom);
                    FillBackground(x, std::max(int(depth), top), x + w, std::min(shown, bottom));
                } else {
                    CopyRows(x, height - depth, w, depth, 0, top, bottom);
                    FillBackground(x, std::max(height - shown, top), x + w,
                                   std::min(height - depth, bottom));
                }
            });
        });
    }
    if (depth <= 0)
        Engine.Phase = PhaseLoad;
    depth = std::int16_t(std::max(depth - unit, 0));
}

}  // namespace

int ParallelStep() {
    const std::int16_t unit = SlidingStepUnit();
    switch (Engine.Phase) {
        case PhaseIn:
            ParallelIn(unit);
            break;
        case PhaseHold:
            FullCopy();
            HoldStep();
            break;
        case PhaseOut:
            ParallelOut(unit);
            break;
    }
    return 0;
}
