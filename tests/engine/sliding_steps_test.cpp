// The four effects that move the picture, or bands, rows and columns of it,
// across the screen: スクロール, ブロック, 階段 and パラレル.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/effect_steps.h"
#include "engine/engine_state.h"
#include "engine/hold_step.h"
#include "engine/pending_picture.h"
#include "settings/settings.h"
#include "tests/support/engine_fixture.h"
#include "win16/gdi/gdi.h"
#include "win16/kernel/tick_count.h"

namespace {

using test::Frame;
using Step = int (*)();

class SlidingStepsTest : public test::EngineTest {
protected:
    ~SlidingStepsTest() override { ReleasePendingPicture(); }

    static Frame Background() {
        return Frame(std::size_t(Engine.ScreenWidth) * std::size_t(Engine.ScreenHeight),
                     BackgroundPixel());
    }
    static Frame Picture() { return FrameOf(Engine.SourceSurface); }
    static Frame Work() { return FrameOf(Engine.WorkSurface); }

    // The frame with the picture's w x h rectangle at (sx, sy) standing at
    // (dx, dy), cut to the screen.
    static void Paint(Frame& frame, int dx, int dy, int w, int h, int sx, int sy) {
        const int width = Engine.ScreenWidth;
        const int height = Engine.ScreenHeight;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int tx = dx + x, ty = dy + y, fx = sx + x, fy = sy + y;
                if (tx >= 0 && tx < width && ty >= 0 && ty < height && fx >= 0 && fx < width &&
                    fy >= 0 && fy < height)
                    frame[std::size_t(ty) * std::size_t(width) + std::size_t(tx)] =
                        PicturePixel(fx, fy);
            }
    }
    static Frame With(int dx, int dy, int w, int h, int sx, int sy) {
        Frame frame = Background();
        Paint(frame, dx, dy, w, h, sx, sy);
        return frame;
    }
    // Rows [top, bottom) of the picture in place over the background.
    static Frame Rows(int top, int bottom) {
        return With(0, top, Engine.ScreenWidth, bottom - top, 0, top);
    }

    static void Tick(Step step, int ticks = 1) {
        for (int i = 0; i < ticks; ++i)
            ASSERT_EQ(step(), 0);
    }

    // Two PhaseHold ticks: on the first the hold begins, on the second it
    // ends with the next picture pending, so the step sees HoldStep report
    // the switch to PhaseOut just as in the show. Both frames are the whole
    // picture.
    void EndHold(Step step) {
        ASSERT_EQ(Engine.Phase, PhaseHold);
        win16::ManualClock clock(5000);
        HoldStart = 0;
        WaitSeconds = 0;
        Tick(step);
        ASSERT_EQ(Engine.Phase, PhaseHold);
        EXPECT_EQ(Work(), Picture());
        ReadAheadDue = 0;
        Pending.handle = CreateCompatibleBitmap(0, 1, 1);
        Pending.kind = 0;
        clock.Advance(301);
        Tick(step);
        ASSERT_EQ(Engine.Phase, PhaseOut);
        EXPECT_EQ(Work(), Picture());
        ReleasePendingPicture();
    }

    // What the sequencer does between pictures.
    static void NextPicture() {
        FillBackground(0, 0, Engine.ScreenWidth, Engine.ScreenHeight);
        Engine.StepCounter = 0;
        Engine.Phase = PhaseIn;
    }
};

struct Screen {
    int width;
    int height;
    bool black;
    // Ticks in PhaseIn and in PhaseOut of ScrollStep, BlockStep, StairsStep
    // and ParallelStep.
    int ticks[4][2];
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.width << "x" << screen.height << (screen.black ? "" : " white");
}

class SlidingPhasesTest : public SlidingStepsTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(SlidingPhasesTest, EveryPhaseEndsOnTheWholePictureOrOnBackground) {
    const Screen& screen = GetParam();
    const Step steps[4] = {ScrollStep, BlockStep, StairsStep, ParallelStep};
    const char* names[4] = {"ScrollStep", "BlockStep", "StairsStep", "ParallelStep"};
    SetUpScreen(screen.width, screen.height, screen.black);
    const Frame picture = Picture();
    const Frame background = Background();
    for (int effect = 0; effect < 4; ++effect) {
        // The second picture finds the private state the first one left.
        for (int picture_number = 1; picture_number <= 2; ++picture_number) {
            SCOPED_TRACE(std::string(names[effect]) + ", picture " +
                         std::to_string(picture_number));
            NextPicture();
            EXPECT_EQ(TicksInPhase(steps[effect], PhaseIn), screen.ticks[effect][0]);
            ASSERT_EQ(Engine.Phase, PhaseHold);
            EXPECT_EQ(Work(), picture);
            EndHold(steps[effect]);
            EXPECT_EQ(TicksInPhase(steps[effect], PhaseOut), screen.ticks[effect][1]);
            ASSERT_EQ(Engine.Phase, PhaseLoad);
            EXPECT_EQ(Work(), background);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SlidingPhasesTest,
    ::testing::Values(Screen{640, 480, true, {{12, 12}, {45, 37}, {109, 109}, {8, 9}}},
                      Screen{800, 600, true, {{12, 12}, {45, 37}, {109, 109}, {8, 9}}},
                      Screen{1024, 768, true, {{12, 12}, {45, 37}, {109, 109}, {8, 9}}},
                      Screen{640, 350, true, {{16, 16}, {55, 46}, {145, 145}, {9, 10}}},
                      Screen{640, 350, false, {{16, 16}, {55, 46}, {145, 145}, {9, 10}}},
                      Screen{3840, 2160, true, {{16, 16}, {45, 37}, {145, 145}, {8, 9}}},
                      Screen{5120, 2880, true, {{16, 16}, {45, 37}, {145, 145}, {8, 9}}},
                      Screen{40, 40, true, {{9, 9}, {45, 37}, {82, 82}, {8, 9}}},
                      Screen{40, 30, true, {{15, 15}, {66, 56}, {166, 166}, {10, 11}}},
                      Screen{64, 40, false, {{14, 14}, {45, 37}, {127, 127}, {8, 9}}},
                      // Under 8 rows the unit would be 0; these move by one
                      // pixel.
                      Screen{640, 4, true, {{641, 641}, {15, 11}, {3206, 3206}, {4, 5}}},
                      Screen{1, 1, true, {{2, 2}, {3, 2}, {5, 5}, {1, 2}}}),
    [](const ::testing::TestParamInfo<Screen>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
               (info.param.black ? "" : "White");
    });

TEST_F(SlidingStepsTest, ScrollComesInAtTheRightAndLeavesAtTheLeft) {
    SetUpScreen(640, 480);
    Tick(ScrollStep);
    EXPECT_EQ(Work(), Background());
    Tick(ScrollStep, 2);
    EXPECT_EQ(Work(), With(520, 0, 120, 480, 0, 0));
    Tick(ScrollStep, 8);
    EXPECT_EQ(Work(), With(40, 0, 600, 480, 0, 0));
    // 640 is no multiple of 60: the last tick is held at the whole width.
    ASSERT_EQ(Engine.Phase, PhaseIn);
    Tick(ScrollStep);
    EXPECT_EQ(Engine.Phase, PhaseHold);
    EXPECT_EQ(Work(), Picture());

    EndHold(ScrollStep);
    Tick(ScrollStep);
    EXPECT_EQ(Work(), Picture());
    Tick(ScrollStep);
    EXPECT_EQ(Work(), With(0, 0, 600, 480, 40, 0));
    Tick(ScrollStep, 9);
    EXPECT_EQ(Work(), With(0, 0, 60, 480, 580, 0));
    ASSERT_EQ(Engine.Phase, PhaseOut);
    Tick(ScrollStep);
    EXPECT_EQ(Engine.Phase, PhaseLoad);
    EXPECT_EQ(Work(), Background());
}

TEST_F(SlidingStepsTest, BlockBandsFallAndPileUpFromTheBottom) {
    SetUpScreen(640, 480);
    // The first band lies wholly below the picture.
    for (int tick = 1; tick <= 8; ++tick) {
        Tick(BlockStep);
        EXPECT_EQ(Work(), Background()) << "tick " << tick;
    }
    Tick(BlockStep);
    EXPECT_EQ(Work(), With(0, 0, 640, 60, 0, 420));
    Tick(BlockStep);
    EXPECT_EQ(Work(), With(0, 60, 640, 60, 0, 420));
    // The bottom band lands in place and the band above starts at the top.
    Tick(BlockStep, 6);
    EXPECT_EQ(Work(), Rows(420, 480));
    Tick(BlockStep);
    Frame expected = Rows(420, 480);
    Paint(expected, 0, 0, 640, 60, 0, 360);
    EXPECT_EQ(Work(), expected);
    // The top band is in place on the tick it is drawn; the next one ends.
    Tick(BlockStep, 27);
    EXPECT_EQ(Work(), Picture());
    ASSERT_EQ(Engine.Phase, PhaseIn);
    Tick(BlockStep);
    EXPECT_EQ(Engine.Phase, PhaseHold);
    EXPECT_EQ(Work(), Picture());

    EndHold(BlockStep);
    Tick(BlockStep);
    EXPECT_EQ(Work(), Rows(0, 420));
    Tick(BlockStep);
    expected = Rows(0, 360);
    Paint(expected, 0, 420, 640, 60, 0, 360);
    EXPECT_EQ(Work(), expected);
}

TEST_F(SlidingStepsTest, BlockOnAHeightThatIsNoMultipleOfItsBands) {
    // 350 rows: bands of 43 with sources 307, 264, ..., 49, 6, and 6 rows
    // left above the last.
    SetUpScreen(640, 350);
    Tick(BlockStep, 9);
    EXPECT_EQ(Work(), Background());
    Tick(BlockStep);
    EXPECT_EQ(Work(), With(0, 0, 640, 43, 0, 307));
    Tick(BlockStep, 43);
    EXPECT_EQ(Work(), Rows(6, 350));
    // The band above the one at 6 has source -37: only picture rows 0 to 5
    // are copied, into its rows 37 to 42; the next tick puts them in place.
    Tick(BlockStep);
    Frame expected = Rows(6, 350);
    Paint(expected, 0, 37, 640, 6, 0, 0);
    EXPECT_EQ(Work(), expected);
    ASSERT_EQ(Engine.Phase, PhaseIn);
    Tick(BlockStep);
    EXPECT_EQ(Engine.Phase, PhaseHold);
    EXPECT_EQ(Work(), Picture());

    EndHold(BlockStep);
    Tick(BlockStep, 36);
    EXPECT_EQ(Work(), Rows(0, 6));
    Tick(BlockStep);
    EXPECT_EQ(Work(), With(0, 43, 640, 6, 0, 0));
    // From here the top band is only the 6 rows left.
    Tick(BlockStep);
    EXPECT_EQ(Work(), With(0, 49, 640, 6, 0, 0));
    Tick(BlockStep, 7);
    EXPECT_EQ(Work(), Background());
    ASSERT_EQ(Engine.Phase, PhaseOut);
    Tick(BlockStep);
    EXPECT_EQ(Engine.Phase, PhaseLoad);
}

TEST_F(SlidingStepsTest, StairsRowsSlideInFromTheRightAndOutAtTheLeft) {
    SetUpScreen(640, 480);
    // 580, 520, ..., 40, then 0 in place of -20.
    for (int tick = 1; tick <= 11; ++tick) {
        Tick(StairsStep);
        const int x = std::max(640 - 60 * tick, 0);
        EXPECT_EQ(Work(), With(x, 0, 640 - x, 60, 0, 0)) << "tick " << tick;
    }
    // Moving on to the next row copies nothing.
    Tick(StairsStep);
    EXPECT_EQ(Work(), Rows(0, 60));
    Tick(StairsStep);
    Frame expected = Rows(0, 60);
    Paint(expected, 580, 60, 60, 60, 0, 60);
    EXPECT_EQ(Work(), expected);
    Tick(StairsStep, 95);
    EXPECT_EQ(Work(), Picture());
    ASSERT_EQ(Engine.Phase, PhaseIn);
    Tick(StairsStep);
    EXPECT_EQ(Engine.Phase, PhaseHold);

    EndHold(StairsStep);
    // 60, 120, ..., 600, 660: on 660 the row is only cleared.
    for (int tick = 1; tick <= 11; ++tick) {
        Tick(StairsStep);
        const int x = 60 * tick;
        expected = Rows(60, 480);
        Paint(expected, 0, 0, 640 - x, 60, x, 0);
        EXPECT_EQ(Work(), expected) << "tick " << tick;
    }
    // The next row is drawn whole on the tick that moves on to it.
    Tick(StairsStep);
    EXPECT_EQ(Work(), Rows(60, 480));
    Tick(StairsStep);
    expected = Rows(120, 480);
    Paint(expected, 0, 60, 580, 60, 60, 60);
    EXPECT_EQ(Work(), expected);
}

// Columns of 60 at x = 0, 60, ..., 540 and a narrow one of 40 at 600, which
// like the first rises.
TEST_F(SlidingStepsTest, ParallelColumnsMoveInAlternateDirections) {
    SetUpScreen(640, 480);
    struct Column {
        int x, w;
        bool rising;
    };
    std::vector<Column> columns;
    for (int i = 0; i < 10; ++i)
        columns.push_back({60 * i, 60, i % 2 == 0});
    columns.push_back({600, 40, true});

    Tick(ParallelStep);
    Frame expected = Background();
    for (const Column& c : columns) {
        if (c.rising)
            Paint(expected, c.x, 420, c.w, 60, c.x, 0);
        else
            Paint(expected, c.x, 0, c.w, 60, c.x, 420);
    }
    EXPECT_EQ(Work(), expected);
    Tick(ParallelStep, 6);
    ASSERT_EQ(Engine.Phase, PhaseIn);
    Tick(ParallelStep);
    EXPECT_EQ(Engine.Phase, PhaseHold);
    EXPECT_EQ(Work(), Picture());

    EndHold(ParallelStep);
    Tick(ParallelStep);
    EXPECT_EQ(Work(), Picture());
    Tick(ParallelStep);
    expected = Background();
    for (const Column& c : columns) {
        if (c.rising)
            Paint(expected, c.x, 0, c.w, 420, c.x, 60);
        else
            Paint(expected, c.x, 60, c.w, 420, c.x, 0);
    }
    EXPECT_EQ(Work(), expected);
    Tick(ParallelStep, 6);
    ASSERT_EQ(Engine.Phase, PhaseOut);
    Tick(ParallelStep);
    EXPECT_EQ(Engine.Phase, PhaseLoad);
    EXPECT_EQ(Work(), Background());
}

}  // namespace

namespace {

// Every frame of パラレル, in and out, is the background with each column's
// share of the picture at the depth of its tick; the last column may be
// narrow and white backgrounds count too.
TEST_F(SlidingStepsTest, ParallelEveryFrameShowsEachColumnAtItsDepth) {
    struct Case {
        int width, height;
        bool black;
    };
    for (const Case& c : {Case{640, 480, true}, Case{643, 350, false}, Case{61, 20, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SetUpScreen(c.width, c.height, c.black);
        const int unit = std::max(c.height / 8, 1);
        const auto columns_at = [&](int depth, bool out) {
            Frame frame = Background();
            bool rising = true;
            for (int x = 0; x < c.width; x += unit, rising = !rising) {
                const int w = std::min(unit, c.width - x);
                // In, a rising column shows its top rows at the bottom edge;
                // out, its bottom rows at the top edge. Sinking ones mirror it.
                if (rising == out)
                    Paint(frame, x, 0, w, depth, x, c.height - depth);
                else
                    Paint(frame, x, c.height - depth, w, depth, x, 0);
            }
            return frame;
        };
        NextPicture();
        for (int depth = unit;; depth = std::min(depth + unit, c.height)) {
            Tick(ParallelStep);
            ASSERT_EQ(Work(), columns_at(depth, false)) << "in, depth " << depth;
            if (Engine.Phase != PhaseIn)
                break;
        }
        EndHold(ParallelStep);
        for (int depth = c.height;; depth = std::max(depth - unit, 0)) {
            Tick(ParallelStep);
            ASSERT_EQ(Work(), columns_at(depth, true)) << "out, depth " << depth;
            if (Engine.Phase != PhaseOut)
                break;
        }
        EXPECT_EQ(Engine.Phase, PhaseLoad);
    }
}

}  // namespace
