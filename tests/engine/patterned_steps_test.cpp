#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "engine/effect_steps.h"
#include "engine/engine_state.h"
#include "engine/hold_step.h"
#include "engine/patterns.h"
#include "tests/support/engine_fixture.h"
#include "win16/gdi/gdi.h"

namespace {

using StepFunction = int (*)();

// Bit (x, y) of a dither pattern, x and y within 0..7.
int PatternBit(int pattern, int x, int y) {
    return (DitherPatterns[std::size_t(pattern)][std::size_t(2 * y)] >> (7 - x)) & 1;
}

class PatternedStepTest : public test::EngineTest {
protected:
    void SetUp() override {
        // The hold timer and 市松's pass flag outlive a test; start each one
        // as a fresh show would.
        HoldStart = 0;
        ReadAheadDue = 0;
        CheckerPass = 0;
    }

    // The WorkSurface is the picture where shows_picture holds and the
    // background everywhere else.
    static ::testing::AssertionResult FrameIs(const std::function<bool(int, int)>& shows_picture) {
        const test::Frame work = FrameOf(Engine.WorkSurface);
        const int width = Engine.ScreenWidth;
        for (int y = 0; y < Engine.ScreenHeight; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint32_t expected =
                    shows_picture(x, y) ? PicturePixel(x, y) : BackgroundPixel();
                if (work[std::size_t(y * width + x)] != expected)
                    return ::testing::AssertionFailure() << "pixel " << x << "," << y;
            }
        return ::testing::AssertionSuccess();
    }

    static bool WorkIsSource() {
        return FrameOf(Engine.WorkSurface) == FrameOf(Engine.SourceSurface);
    }
};

// Tick counts of both phases on every kind of screen, with what must hold at
// the end of each phase and, on the smaller screens, after every tick.
struct TickCase {
    const char* effect;
    StepFunction step;
    int width;
    int height;
    int ticks_in;
    int ticks_out;
    // The last PhaseIn frame is the whole picture already.
    bool whole_after_in;
    // The StepCounter that PhaseOut starts from.
    int counter_after_in;
};

std::string TickCaseName(const ::testing::TestParamInfo<TickCase>& info) {
    return std::string(info.param.effect) + "_" + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height);
}

class PatternedTickTest : public PatternedStepTest,
                          public ::testing::WithParamInterface<TickCase> {};

TEST_P(PatternedTickTest, PhasesTakeTheirTicksAndEndWholeThenBlank) {
    const TickCase c = GetParam();
    SetUpScreen(c.width, c.height);
    // Checking every frame of the largest screens would only repeat the
    // smaller ones at great cost.
    const bool every_frame = c.width * c.height <= 1024 * 768;

    int ticks = 0;
    while (Engine.Phase == PhaseIn && ticks <= 100) {
        c.step();
        ++ticks;
        if (every_frame) {
            ASSERT_TRUE(OnlyPictureOrBackground(FrameOf(Engine.WorkSurface))) << "tick " << ticks;
        }
    }
    EXPECT_EQ(ticks, c.ticks_in);
    ASSERT_EQ(Engine.Phase, PhaseHold);
    EXPECT_EQ(Engine.StepCounter, c.counter_after_in);
    EXPECT_EQ(CheckerPass, 0);
    if (c.whole_after_in) {
        EXPECT_TRUE(WorkIsSource());
    }

    // HoldStep finds no next picture here, so the hold goes on.
    c.step();
    ASSERT_EQ(Engine.Phase, PhaseHold);
    EXPECT_TRUE(WorkIsSource());
    EXPECT_EQ(Engine.StepCounter, c.counter_after_in);

    Engine.Phase = PhaseOut;
    ticks = 0;
    while (Engine.Phase == PhaseOut && ticks <= 100) {
        c.step();
        ++ticks;
        if (every_frame) {
            ASSERT_TRUE(OnlyPictureOrBackground(FrameOf(Engine.WorkSurface))) << "tick " << ticks;
        }
    }
    EXPECT_EQ(ticks, c.ticks_out);
    EXPECT_EQ(Engine.Phase, PhaseLoad);
    EXPECT_EQ(CheckerPass, 0);
    EXPECT_EQ(PicturePixelCount(FrameOf(Engine.WorkSurface)), 0);
    EXPECT_TRUE(FrameIs([](int, int) { return false; }));
}

constexpr std::array<std::pair<int, int>, 9> kScreens = {{{640, 480},
                                                          {800, 600},
                                                          {1024, 768},
                                                          {640, 350},
                                                          {3840, 2160},
                                                          {5120, 2880},
                                                          {40, 40},
                                                          {40, 30},
                                                          {64, 40}}};

std::vector<TickCase> AllTickCases() {
    std::vector<TickCase> cases;
    for (const auto& [width, height] : kScreens) {
        cases.push_back({"Mosaic", MosaicStep, width, height, 25, 25, true, 0});
        cases.push_back({"Checker", CheckerStep, width, height, 8, 10, true, 4});
        cases.push_back({"CrossFade", CrossFadeStep, width, height, 4, 5, false, 4});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, PatternedTickTest, ::testing::ValuesIn(AllTickCases()),
                         TickCaseName);

// モザイク, tick by tick: after t ticks exactly the cells of the first t
// positions of the block show the picture (PhaseIn) or the background
// (PhaseOut). 40x30 has a StepUnit under 5 and so cells of one pixel;
// 1024x768 has cells of 19 and blocks of 95 that do not divide the screen.
class MosaicFrameTest : public PatternedStepTest,
                        public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MosaicFrameTest, EachTickAddsOneCellOfEveryBlock) {
    const auto [width, height] = GetParam();
    SetUpScreen(width, height);
    const int s = std::max(Engine.StepUnit / 5, 1);
    if (height < 40) {
        EXPECT_EQ(s, 1);
    }
    if (height == 768) {
        EXPECT_EQ(s, 19);
    }
    std::array<std::array<int, 5>, 5> order{};
    for (int index = 0; index < 25; ++index)
        order[std::size_t(MosaicOrder[std::size_t(index)].column)]
             [std::size_t(MosaicOrder[std::size_t(index)].row)] = index;
    const auto position = [&](int x, int y) {
        return order[std::size_t(x / s % 5)][std::size_t(y / s % 5)];
    };

    for (int t = 1; t <= 25; ++t) {
        MosaicStep();
        ASSERT_TRUE(FrameIs([&](int x, int y) { return position(x, y) < t; })) << "in, tick " << t;
        EXPECT_EQ(Engine.Phase, t < 25 ? PhaseIn : PhaseHold);
    }
    Engine.Phase = PhaseOut;
    for (int t = 1; t <= 25; ++t) {
        MosaicStep();
        ASSERT_TRUE(FrameIs([&](int x, int y) { return position(x, y) >= t; }))
            << "out, tick " << t;
        EXPECT_EQ(Engine.Phase, t < 25 ? PhaseOut : PhaseLoad);
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, MosaicFrameTest,
                         ::testing::Values(std::pair{40, 30}, std::pair{1024, 768},
                                           std::pair{641, 479}));

// 市松, tick by tick. Each half of the cells stands at some pattern: 0 is all
// background, 7 the whole picture. The ticks without drawing count too, and
// the pattern restarts at each cell's corner (StepUnit 60 and 43 are not
// multiples of 8; both screens end in part cells).
class CheckerFrameTest : public PatternedStepTest, public ::testing::WithParamInterface<bool> {
protected:
    static bool ShowsPicture(int x, int y, int first_half, int second_half) {
        const int u = Engine.StepUnit;
        const bool first = (x / u + y / u) % 2 == 1;
        return PatternBit(first ? first_half : second_half, x % u % 8, y % u % 8) == 0;
    }
};

TEST_P(CheckerFrameTest, HalvesDissolveInTurn) {
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{640, 350}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        SetUpScreen(width, height, GetParam());
        struct Tick {
            int first_half;
            int second_half;
            int pass_after;
        };
        const Tick in[] = {{0, 0, 0}, {3, 0, 0}, {7, 0, 0}, {7, 0, 1},
                           {7, 0, 1}, {7, 3, 1}, {7, 7, 1}, {7, 7, 0}};
        for (int t = 0; t < 8; ++t) {
            CheckerStep();
            ASSERT_TRUE(FrameIs([&](int x, int y) {
                return ShowsPicture(x, y, in[t].first_half, in[t].second_half);
            })) << "in, tick "
                << t + 1;
            EXPECT_EQ(CheckerPass, in[t].pass_after) << "in, tick " << t + 1;
            EXPECT_EQ(Engine.Phase, t < 7 ? PhaseIn : PhaseHold);
        }
        Engine.Phase = PhaseOut;
        const Tick out[] = {{7, 7, 0}, {7, 7, 0}, {7, 7, 0}, {3, 7, 0}, {0, 7, 1},
                            {0, 7, 1}, {0, 7, 1}, {0, 7, 1}, {0, 3, 1}, {0, 0, 0}};
        for (int t = 0; t < 10; ++t) {
            CheckerStep();
            ASSERT_TRUE(FrameIs([&](int x, int y) {
                return ShowsPicture(x, y, out[t].first_half, out[t].second_half);
            })) << "out, tick "
                << t + 1;
            EXPECT_EQ(CheckerPass, out[t].pass_after) << "out, tick " << t + 1;
            EXPECT_EQ(Engine.Phase, t < 9 ? PhaseOut : PhaseLoad);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, CheckerFrameTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Black" : "White"; });

// クロスフェイド, tick by tick: the picture shows through exactly the 0-bits
// of the last pattern used, tiled from the screen's corner. The first tick
// changes nothing, and the last PhaseIn frame still has background in the
// 1-bits of pattern 6, which the first PhaseHold frame fills in.
class CrossFadeFrameTest : public PatternedStepTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CrossFadeFrameTest, PictureShowsThroughTheLastPatternsZeroBits) {
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{645, 357}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        SetUpScreen(width, height, GetParam());
        const long long pixels = 1LL * width * height;
        const auto through = [](int pattern) {
            return [pattern](int x, int y) { return PatternBit(pattern, x % 8, y % 8) == 0; };
        };
        // Eighths of the picture shown after each tick.
        const int in_patterns[] = {0, 2, 4, 6};
        const int in_eighths[] = {0, 2, 5, 7};
        for (int t = 0; t < 4; ++t) {
            CrossFadeStep();
            const test::Frame work = FrameOf(Engine.WorkSurface);
            ASSERT_TRUE(FrameIs(through(in_patterns[t]))) << "in, tick " << t + 1;
            if (width % 8 == 0 && height % 8 == 0) {
                EXPECT_EQ(PicturePixelCount(work), pixels * in_eighths[t] / 8);
            }
            EXPECT_EQ(Engine.StepCounter, t + 1);
            EXPECT_EQ(Engine.Phase, t < 3 ? PhaseIn : PhaseHold);
        }
        CrossFadeStep();
        EXPECT_TRUE(WorkIsSource());
        EXPECT_EQ(Engine.StepCounter, 4);

        Engine.Phase = PhaseOut;
        const int out_patterns[] = {7, 6, 4, 2, 0};
        const int out_eighths[] = {8, 7, 5, 2, 0};
        for (int t = 0; t < 5; ++t) {
            CrossFadeStep();
            const test::Frame work = FrameOf(Engine.WorkSurface);
            ASSERT_TRUE(FrameIs(through(out_patterns[t]))) << "out, tick " << t + 1;
            if (width % 8 == 0 && height % 8 == 0) {
                EXPECT_EQ(PicturePixelCount(work), pixels * out_eighths[t] / 8);
            }
            EXPECT_EQ(Engine.StepCounter, 3 - t);
            EXPECT_EQ(Engine.Phase, t < 4 ? PhaseOut : PhaseLoad);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, CrossFadeFrameTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Black" : "White"; });

// Screens no real display has, which the loops must still survive: one
// under 8 pixels high, whose StepUnit is 0, and one as wide as a surface may
// be, where 16-bit cell positions would wrap round before passing the edge.
TEST_F(PatternedStepTest, DegenerateScreensStillEndTheirPhases) {
    struct Case {
        StepFunction step;
        int width;
        int height;
        int ticks_in;
        int ticks_out;
    };
    const Case cases[] = {{MosaicStep, 64, 7, 25, 25},     {CheckerStep, 64, 7, 8, 10},
                          {CrossFadeStep, 64, 7, 4, 5},    {MosaicStep, 32767, 80, 25, 25},
                          {CheckerStep, 32767, 80, 8, 10}, {CrossFadeStep, 32767, 80, 4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SetUpScreen(c.width, c.height);
        EXPECT_EQ(TicksInPhase(c.step, PhaseIn, 100), c.ticks_in);
        Engine.Phase = PhaseOut;
        EXPECT_EQ(TicksInPhase(c.step, PhaseOut, 100), c.ticks_out);
        EXPECT_EQ(Engine.Phase, PhaseLoad);
        EXPECT_EQ(CheckerPass, 0);
    }
}

// クロスフェイド's screen-sized mask is made once and kept from tick to tick,
// not made and freed by every tick, and goes with the show's surfaces.
TEST_F(PatternedStepTest, CrossFadeKeepsOneScreenMaskUntilTheSurfacesGo) {
    SetUpScreen(64, 40);
    CrossFadeStep();
    const HBITMAP mask = Engine.ScreenMask.bitmap;
    ASSERT_NE(mask, 0);
    while (Engine.Phase == PhaseIn)
        CrossFadeStep();
    Engine.Phase = PhaseOut;
    CrossFadeStep();
    EXPECT_EQ(Engine.ScreenMask.bitmap, mask);
    FreeEngineObjects();
    BITMAP info{};
    EXPECT_EQ(GetObject(mask, sizeof info, &info), 0);
    EXPECT_EQ(Engine.ScreenMask.dc, 0);
}

}  // namespace
