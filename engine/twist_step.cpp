#include <algorithm>
#include <cstdint>

#include "engine/effect_steps.h"
#include "engine/engine_state.h"
#include "engine/hold_step.h"

namespace {

// How far the quarters have slid out of the centre lines. It outlives a
// picture, but each phase sets it up again on its first tick.
struct TwistState {
    std::int16_t SpanX = 0;    // width shown of the quarters that move sideways
    std::int16_t SpanY = 0;    // height shown of the quarters that move up and down
    std::int16_t CentreX = 0;  // the vertical centre line
    std::int16_t CentreY = 0;  // the horizontal centre line
};

TwistState twist;

// Where the quarters stand this tick.
struct Quarters {
    int width, height;  // the screen
    int a, b;           // the spans
    int cx, cy;         // the centre lines
    int right, bottom;  // the right and bottom quarters' spans
};

Quarters CurrentQuarters() {
    Quarters q{Engine.ScreenWidth, Engine.ScreenHeight, twist.SpanX, twist.SpanY,
               twist.CentreX,      twist.CentreY,       0,           0};
    // On an odd width or height the right and bottom halves are a pixel wider
    // or higher than the spans ever grow; once fully out, those quarters take
    // their whole half so that they sit exactly in place.
    q.right = q.a > 0 && q.a >= q.cx ? q.width - q.cx : q.a;
    q.bottom = q.b > 0 && q.b >= q.cy ? q.height - q.cy : q.b;
    return q;
}

void DrawQuarters() {
    const Quarters q = CurrentQuarters();
    // Top-left, leftward: its left columns, against the vertical line.
    CopyFromSource(q.cx - q.a, 0, q.a, q.cy, 0, 0);
    // Top-right, upward: its top rows, standing on the horizontal line.
    CopyFromSource(q.cx, q.cy - q.b, q.width - q.cx, q.b, q.cx, 0);
    // Bottom-right, rightward: its right columns, against the vertical line.
    CopyFromSource(q.cx, q.cy, q.right, q.height - q.cy, q.width - q.right, q.cy);
    // Bottom-left, downward: its bottom rows, hanging from the horizontal line.
    CopyFromSource(0, q.cy, q.cx, q.bottom, 0, q.height - q.bottom);
}

// The background over each quarter where DrawQuarters leaves it uncovered;
// with those copies it sets every pixel once.
void FillAroundQuarters() {
    const Quarters q = CurrentQuarters();
    FillBackground(0, 0, q.cx - q.a, q.cy);
    FillBackground(q.cx, 0, q.width, q.cy - q.b);
    FillBackground(q.cx + q.right, q.cy, q.width, q.height);
    FillBackground(0, q.cy + q.bottom, q.cx, q.height);
}

}  // namespace

// ねじれ: the four quarters slide out of the centre lines in a turning
// pattern and slide back into them on the way out.
int TwistStep() {
    const int half_w = Engine.ScreenWidth / 2;
    const int half_h = Engine.ScreenHeight / 2;
    // A screen lower than 16 pixels has no half step; one pixel keeps the
    // quarters moving.
    const int step = std::max(Engine.StepUnit / 2, 1);
    switch (Engine.Phase) {
        case PhaseIn:
            // n = 1 marks that this PhaseIn has set up.
            if (Engine.StepCounter == 0) {
                Engine.StepCounter = 1;
                twist.SpanX = 0;
                twist.SpanY = 0;
                twist.CentreX = std::int16_t(half_w);
                twist.CentreY = std::int16_t(half_h);
            }
            // The tick after the quarters are all out ends the phase. A
            // portrait screen fills its height after its width.
            if (twist.SpanX >= half_w && twist.SpanY >= half_h)
                Engine.Phase = PhaseHold;
            twist.SpanX = std::int16_t(std::min(twist.SpanX + step, half_w));
            twist.SpanY = std::int16_t(std::min(twist.SpanY + step, half_h));
            // The quarters only grow, each over where it stood before.
            DrawQuarters();
            break;
        case PhaseOut:
            // The centre lines stay those PhaseIn set up.
            if (Engine.StepCounter != 0) {
                Engine.StepCounter = 0;
                twist.SpanX = std::int16_t(half_w);
                twist.SpanY = std::int16_t(half_h);
            }
            if (twist.SpanX <= 0)
                Engine.Phase = PhaseLoad;
            twist.SpanX = std::int16_t(std::max(twist.SpanX - step, 0));
            if (twist.SpanY > twist.SpanX)
                twist.SpanY = twist.SpanX;
            FillAroundQuarters();
            DrawQuarters();
            break;
        case PhaseHold:
            FullCopy();
            HoldStep();
            break;
    }
    return 0;
}
