#include "settings/random_effect_draw.h"

#include "win16/kernel/tick_count.h"

namespace {

// Readings a draw takes from the clock as it stands before it steps on by
// itself; a real clock moves on well within them.
constexpr int kClockReadings = EffectCount;

}  // namespace

RandomEffectDraw::RandomEffectDraw() : read_(GetTickCount()), tick_(read_) {
    earlier_ = Effect(tick_ % EffectCount);
}

Effect RandomEffectDraw::Read(bool trust_clock) {
    const DWORD now = GetTickCount();
    tick_ = trust_clock && now != read_ ? now : tick_ + 1;
    read_ = now;
    return Effect(tick_ % EffectCount);
}

Effect RandomEffectDraw::Settle(Effect drawn, Effect previous, Effect earlier) {
    int readings = 0;
    while (drawn == previous || drawn == earlier)
        drawn = Read(++readings < kClockReadings);
    return drawn;
}

Effect RandomEffectDraw::Next() {
    const Effect drawn = Settle(Read(true), later_, earlier_);
    earlier_ = later_;
    later_ = drawn;
    return drawn;
}

Effect RandomEffectDraw::Avoiding(Effect previous, Effect earlier) {
    RandomEffectDraw draw;
    return draw.Settle(Effect(draw.tick_ % EffectCount), previous, earlier);
}
