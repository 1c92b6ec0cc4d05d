// Effects drawn for pictures added in random mode.

#include "settings/random_effect_draw.h"

#include <gtest/gtest.h>

#include <set>

#include "win16/kernel/tick_count.h"

namespace {

// However the clock moves between readings (not at all, by a millisecond, by
// a whole turn of the thirteen effects, which always lands on the same one),
// every draw ends, gives an effect, differs from the two before it, and the
// first differs from the seed; and on a clock that does not always land on
// one effect the draws do not stick to a few.
TEST(RandomEffectDrawTest, EachDiffersFromTheTwoBeforeOnAnyClock) {
    for (DWORD step : {0u, 1u, 7u, 13u, 26u}) {
        SCOPED_TRACE(step);
        win16::ManualClock clock(1000);
        clock.SetReadingStep(step);
        const Effect seed = Effect(clock.Now() % EffectCount);
        RandomEffectDraw draw;
        std::vector<Effect> drawn;
        for (int i = 0; i < 200; ++i)
            drawn.push_back(draw.Next());
        EXPECT_NE(drawn[0], seed);
        EXPECT_NE(drawn[1], drawn[0]);
        for (std::size_t i = 2; i < drawn.size(); ++i) {
            ASSERT_GE(drawn[i], 0);
            ASSERT_LT(drawn[i], EffectCount);
            ASSERT_NE(drawn[i], drawn[i - 1]) << i;
            ASSERT_NE(drawn[i], drawn[i - 2]) << i;
        }
        if (step % EffectCount != 0) {
            EXPECT_GE(std::set<Effect>(drawn.begin(), drawn.end()).size(), 6u);
        }
    }
}

}  // namespace
