#include <algorithm>

#include "engine/effect_steps.h"
#include "engine/engine_state.h"
#include "engine/hold_step.h"
#include "engine/sliding_step_unit.h"
#include "win16/gdi/piece_blt.h"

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

// The pieces of a frame, handed to the layer together so that it walks both
// surfaces once along their rows instead of column after column: the columns
// are narrow, and drawn one at a time each would read and write the full
// height of both surfaces in slivers a screen row apart. A wide screen has
// more columns than one call takes; the rest follow in further calls.
class FramePieces {
public:
    FramePieces() = default;
    FramePieces(const FramePieces&) = delete;
    FramePieces& operator=(const FramePieces&) = delete;
    ~FramePieces() { Flush(); }

    // A copy of w x h from (x, sy) of the source to (x, dy).
    void Copy(int x, int dy, int w, int h, int sy) {
        Add(BLTPIECE{.x = x, .y = dy, .w = w, .h = h, .sx = x, .sy = sy, .brush = 0});
    }
    // [l, r) x [t, b) in the background colour.
    void Fill(int l, int t, int r, int b) {
        Add(BLTPIECE{
            .x = l, .y = t, .w = r - l, .h = b - t, .sx = 0, .sy = 0, .brush = BackgroundBrush()});
    }

private:
    static constexpr int kPieces = 64;

    void Add(const BLTPIECE& piece) {
        if (piece.w <= 0 || piece.h <= 0)
            return;
        if (count_ == kPieces)
            Flush();
        pieces_[count_++] = piece;
    }
    void Flush() {
        if (count_ > 0)
            PieceBlt(Engine.WorkSurface.dc, Engine.SourceSurface.dc, pieces_, count_);
        count_ = 0;
    }

    BLTPIECE pieces_[kPieces];
    int count_ = 0;
};

void ParallelIn(std::int16_t unit) {
    const std::int16_t height = Engine.ScreenHeight;
    std::int16_t& depth = ParallelDepth;
    if (Engine.StepCounter == 0) {
        Engine.StepCounter = 1;
        depth = unit;
    }
    // Each tick covers what the one before drew, so nothing needs filling.
    // At full depth every column stands in its place: the whole picture.
    if (depth >= height) {
        FullCopy();
    } else {
        FramePieces frame;
        ForEachColumn(unit, [&](int x, int w, bool rising) {
            if (rising)
                frame.Copy(x, height - depth, w, depth, 0);
            else
                frame.Copy(x, 0, w, depth, height - depth);
        });
    }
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
        FramePieces frame;
        ForEachColumn(unit, [&](int x, int w, bool rising) {
            if (rising) {
                frame.Copy(x, 0, w, depth, height - depth);
                frame.Fill(x, depth, x + w, shown);
            } else {
                frame.Copy(x, height - depth, w, depth, 0);
                frame.Fill(x, height - shown, x + w, height - depth);
            }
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
