// The effects that open the picture out of the centre or along fixed lines:
// フェイドイン, 十文字, ウィンクワイプ, ブラインド and ねじれ.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/effect_steps.h"
#include "engine/engine_state.h"
#include "tests/support/engine_fixture.h"

namespace {

using test::Frame;

struct Effect {
    const char* name;
    int (*step)();
    // Whether every frame shows each picture pixel at its own place; the
    // quarters of 十文字 and ねじれ show it moved.
    bool in_place;
};

const Effect FadeIn{"フェイドイン", FadeInStep, true};
const Effect Cross{"十文字", CrossStep, false};
const Effect WinkWipe{"ウィンクワイプ", WinkWipeStep, true};
const Effect Blind{"ブラインド", BlindStep, true};
const Effect Twist{"ねじれ", TwistStep, false};
const Effect AllEffects[] = {FadeIn, Cross, WinkWipe, Blind, Twist};

// A w x h piece of the picture at (sx, sy), shown at (dx, dy).
struct Piece {
    int dx, dy, w, h, sx, sy;
};

// What one picture's run through PhaseIn, one PhaseHold tick and PhaseOut
// showed.
struct PictureRun {
    int ticks_in = 0;
    int ticks_out = 0;
    // Some frame showed a pixel that was neither background nor the picture
    // pixel of that place.
    bool stray_pixel = false;
    bool in_ends_whole = false;
    bool hold_whole = false;
    bool first_out_whole = false;
    bool out_ends_background = false;
};

constexpr int TickLimit = 1000;

class OpeningStepsTest : public test::EngineTest {
protected:
    static Frame Work() { return FrameOf(Engine.WorkSurface); }
    static bool WorkIsPicture() { return Work() == FrameOf(Engine.SourceSurface); }
    static bool WorkIsBackground() {
        const Frame work = Work();
        return std::all_of(work.begin(), work.end(),
                           [](std::uint32_t p) { return p == BackgroundPixel(); });
    }

    // The background with the given pieces of the picture on it, clipped to
    // the screen as the surface copies clip.
    static Frame Compose(const std::vector<Piece>& pieces) {
        const int width = Engine.ScreenWidth;
        const int height = Engine.ScreenHeight;
        Frame frame(std::size_t(width) * std::size_t(height), BackgroundPixel());
        for (const Piece& piece : pieces)
            for (int j = 0; j < piece.h; ++j)
                for (int i = 0; i < piece.w; ++i) {
                    const int x = piece.dx + i, y = piece.dy + j;
                    const int sx = piece.sx + i, sy = piece.sy + j;
                    if (x < 0 || y < 0 || x >= width || y >= height || sx < 0 || sy < 0 ||
                        sx >= width || sy >= height)
                        continue;
                    frame[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                        PicturePixel(sx, sy);
                }
        return frame;
    }

    static testing::AssertionResult WorkIs(const Frame& expected) {
        const Frame work = Work();
        const int width = Engine.ScreenWidth;
        for (std::size_t i = 0; i < work.size(); ++i)
            if (work[i] != expected[i])
                return testing::AssertionFailure()
                       << "first difference at (" << i % std::size_t(width) << ", "
                       << i / std::size_t(width) << ")";
        return testing::AssertionSuccess();
    }

    // Runs one picture from its first PhaseIn tick to the end of PhaseOut,
    // moving on from PhaseHold after one tick as the hold timer would.
    static PictureRun RunPicture(const Effect& effect, bool check_frames) {
        PictureRun run;
        const auto tick = [&] {
            effect.step();
            if (check_frames && effect.in_place && !OnlyPictureOrBackground(Work()))
                run.stray_pixel = true;
        };
        while (Engine.Phase == PhaseIn && run.ticks_in <= TickLimit) {
            tick();
            ++run.ticks_in;
        }
        run.in_ends_whole = WorkIsPicture();
        if (Engine.Phase == PhaseHold) {
            tick();
            run.hold_whole = WorkIsPicture() && Engine.Phase == PhaseHold;
        }
        Engine.Phase = PhaseOut;
        while (Engine.Phase == PhaseOut && run.ticks_out <= TickLimit) {
            tick();
            ++run.ticks_out;
            if (run.ticks_out == 1)
                run.first_out_whole = WorkIsPicture();
        }
        run.out_ends_background = Engine.Phase == PhaseLoad && WorkIsBackground();
        return run;
    }

    // What the sequencer does when it stages the next picture.
    static void StageNext() {
        FillBackground(0, 0, Engine.ScreenWidth, Engine.ScreenHeight);
        Engine.StepCounter = 0;
        Engine.Phase = PhaseIn;
    }

    // Steps through PhaseIn up to and including the given tick.
    static void TicksIn(const Effect& effect, int ticks) {
        for (int i = 0; i < ticks; ++i)
            effect.step();
    }
};

TEST_F(OpeningStepsTest, PhasesTakeTheirTicksOnUsualScreens) {
    const struct {
        const Effect& effect;
        int width, height;
        int ticks_in, ticks_out;
    } cases[] = {
        {FadeIn, 640, 480, 9, 10},  {FadeIn, 800, 600, 9, 10},   {FadeIn, 1024, 768, 9, 10},
        {FadeIn, 640, 350, 9, 10},  {Cross, 640, 480, 5, 5},     {Cross, 800, 600, 5, 5},
        {Cross, 1024, 768, 5, 5},   {Cross, 640, 350, 5, 5},     {WinkWipe, 640, 480, 8, 8},
        {WinkWipe, 800, 600, 8, 8}, {WinkWipe, 1024, 768, 8, 8}, {WinkWipe, 640, 350, 9, 9},
        {Blind, 640, 480, 5, 5},    {Blind, 800, 600, 5, 5},     {Blind, 1024, 768, 6, 6},
        {Blind, 640, 350, 6, 6},    {Twist, 640, 480, 12, 12},   {Twist, 800, 600, 12, 12},
        {Twist, 1024, 768, 12, 12}, {Twist, 640, 350, 17, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.effect.name) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        SetUpScreen(c.width, c.height);
        const PictureRun run = RunPicture(c.effect, true);
        EXPECT_EQ(run.ticks_in, c.ticks_in);
        EXPECT_EQ(run.ticks_out, c.ticks_out);
        EXPECT_FALSE(run.stray_pixel);
        // 十文字 leaves its cross and ブラインド the rows below its eighth slat
        // for the hold to complete.
        const bool completes_in =
            c.effect.step != CrossStep && !(c.effect.step == BlindStep && c.height % 8 != 0);
        EXPECT_EQ(run.in_ends_whole, completes_in);
        EXPECT_TRUE(run.hold_whole);
        EXPECT_TRUE(run.out_ends_background);
    }
}

TEST_F(OpeningStepsTest, OddScreensStillEndEveryPhase) {
    const struct {
        int width, height;
        bool black;
    } screens[] = {
        {3840, 2160, true}, {5120, 2880, false}, {40, 40, true},    {40, 30, false},
        {64, 40, true},     {47, 40, true},      {641, 481, false}, {1366, 767, true},
        {480, 640, true},   {1, 1, true},        {7, 5, false},
    };
    for (const auto& s : screens) {
        // One picture per screen serves all five, staged afresh for each.
        SetUpScreen(s.width, s.height, s.black);
        for (const Effect& effect : AllEffects) {
            SCOPED_TRACE(std::string(effect.name) + " " + std::to_string(s.width) + "x" +
                         std::to_string(s.height));
            StageNext();
            const bool large = s.width * s.height > 1024 * 768;
            const PictureRun run = RunPicture(effect, !large);
            EXPECT_LE(run.ticks_in, TickLimit);
            EXPECT_LE(run.ticks_out, TickLimit);
            EXPECT_FALSE(run.stray_pixel);
            // A screen one pixel wide or high has no half for ねじれ to slide.
            const bool completes_in =
                effect.step == BlindStep
                    ? s.height % 8 == 0
                    : effect.step != CrossStep &&
                          !(effect.step == TwistStep && (s.width < 2 || s.height < 2));
            if (completes_in) {
                EXPECT_TRUE(run.in_ends_whole);
            }
            EXPECT_TRUE(run.hold_whole);
            EXPECT_TRUE(run.out_ends_background);
        }
    }
}

TEST_F(OpeningStepsTest, TheNextPictureRunsAsTheFirstDid) {
    for (const Effect& effect : AllEffects) {
        SCOPED_TRACE(effect.name);
        SetUpScreen(640, 480);
        const PictureRun first = RunPicture(effect, false);
        StageNext();
        const PictureRun second = RunPicture(effect, false);
        EXPECT_EQ(second.ticks_in, first.ticks_in);
        EXPECT_EQ(second.ticks_out, first.ticks_out);
        // A smaller screen after a larger one: nothing of the first show's
        // sizes stays behind.
        SetUpScreen(640, 350);
        const PictureRun smaller = RunPicture(effect, true);
        SetUpScreen(640, 350);
        const PictureRun fresh = RunPicture(effect, true);
        EXPECT_EQ(smaller.ticks_in, fresh.ticks_in);
        EXPECT_EQ(smaller.ticks_out, fresh.ticks_out);
        EXPECT_FALSE(smaller.stray_pixel);
        EXPECT_TRUE(smaller.out_ends_background);
    }
}

TEST_F(OpeningStepsTest, FadeInGrowsACentredBoxFromNothing) {
    SetUpScreen(640, 480);
    FadeInStep();
    EXPECT_TRUE(WorkIsBackground());
    FadeInStep();
    FadeInStep();
    // n = 2: a quarter of each side.
    EXPECT_TRUE(WorkIs(Compose({{240, 180, 160, 120, 240, 180}})));
    EXPECT_EQ(Engine.Phase, PhaseIn);
}

TEST_F(OpeningStepsTest, FadeInBeginsPhaseOutWithTheWholePicture) {
    // The first PhaseOut box is a step larger than the one that completed
    // PhaseIn. On 47x40 and 40x30 that step overshoots the screen's height
    // but not its width; the frame is the whole picture all the same.
    const struct { int width, height; } screens[] = {{640, 480}, {640, 350}, {47, 40}, {40, 30}};
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        SetUpScreen(s.width, s.height);
        EXPECT_LE(TicksInPhase(FadeInStep, PhaseIn), 11);
        Engine.Phase = PhaseOut;
        FadeInStep();
        EXPECT_TRUE(WorkIsPicture());
        EXPECT_EQ(Engine.Phase, PhaseOut);
    }
}

TEST_F(OpeningStepsTest, FadeInShrinksTheBoxByTheSameSteps) {
    SetUpScreen(640, 350);
    TicksInPhase(FadeInStep, PhaseIn);
    Engine.Phase = PhaseOut;
    FadeInStep();
    // n = 8: the full width, but eight eighths of 350 rows are only 344.
    FadeInStep();
    EXPECT_TRUE(WorkIs(Compose({{0, 3, 640, 344, 0, 3}})));
    // n = 7.
    FadeInStep();
    EXPECT_TRUE(WorkIs(Compose({{40, 24, 560, 301, 40, 24}})));
}

TEST_F(OpeningStepsTest, CrossEndsPhaseInWithFourCornersAndACross) {
    SetUpScreen(640, 480);
    TicksIn(Cross, 4);
    EXPECT_EQ(Engine.Phase, PhaseIn);
    CrossStep();
    EXPECT_EQ(Engine.Phase, PhaseHold);
    // Each corner is 5/16 of the screen and shows the part of the central
    // 400x300 that lies toward it.
    EXPECT_TRUE(WorkIs(Compose({{0, 0, 200, 150, 120, 90},
                                {440, 0, 200, 150, 320, 90},
                                {440, 330, 200, 150, 320, 240},
                                {0, 330, 200, 150, 120, 240}})));
    CrossStep();
    EXPECT_TRUE(WorkIsPicture());
}

TEST_F(OpeningStepsTest, CrossClosesTheCornersOnTheWayOut) {
    SetUpScreen(641, 481);
    TicksInPhase(CrossStep, PhaseIn);
    CrossStep();
    Engine.Phase = PhaseOut;
    CrossStep();
    // n = 4 on 641x481: pieces of 160x120 round the centre (320, 240).
    EXPECT_TRUE(WorkIs(Compose({{0, 0, 160, 120, 160, 120},
                                {481, 0, 160, 120, 320, 120},
                                {481, 361, 160, 120, 320, 240},
                                {0, 361, 160, 120, 160, 240}})));
}

TEST_F(OpeningStepsTest, WinkWipeOpensStripsOfTheStepUnit) {
    SetUpScreen(640, 350);
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        WinkWipeStep();
        const int h = 43 * n;
        const int y = (350 - h) / 2;
        EXPECT_TRUE(WorkIs(Compose({{0, y, 640, h, 0, y}})));
        EXPECT_EQ(Engine.Phase, PhaseIn);
    }
    WinkWipeStep();
    EXPECT_EQ(Engine.Phase, PhaseHold);
    EXPECT_TRUE(WorkIsPicture());
}

TEST_F(OpeningStepsTest, WinkWipeClosesFromBothSides) {
    SetUpScreen(640, 350);
    TicksInPhase(WinkWipeStep, PhaseIn);
    Engine.Phase = PhaseOut;
    WinkWipeStep();
    EXPECT_TRUE(WorkIs(Compose({{0, 3, 640, 344, 0, 3}})));
    WinkWipeStep();
    EXPECT_TRUE(WorkIs(Compose({{0, 24, 640, 301, 0, 24}})));
}

// The eight slats of the given unit, each showing h rows of the picture from
// offset rows below its top.
std::vector<Piece> Slats(int width, int unit, int offset, int h) {
    std::vector<Piece> slats;
    for (int i = 0; i < 8; ++i)
        slats.push_back({0, i * unit + offset, width, h, 0, i * unit + offset});
    return slats;
}

TEST_F(OpeningStepsTest, BlindOpensAndClosesEverySlatFromItsTop) {
    SetUpScreen(640, 480);
    TicksIn(Blind, 2);
    // 24 rows of every 60-row slat, from its top.
    EXPECT_TRUE(WorkIs(Compose(Slats(640, 60, 0, 24))));
    TicksInPhase(BlindStep, PhaseIn);
    Engine.Phase = PhaseOut;
    BlindStep();
    // n = 4: the bottom 48 rows of every slat remain.
    EXPECT_TRUE(WorkIs(Compose(Slats(640, 60, 12, 48))));
}

TEST_F(OpeningStepsTest, BlindLeavesTheRowsBelowTheSlatsToTheHold) {
    SetUpScreen(640, 350);
    EXPECT_EQ(TicksInPhase(BlindStep, PhaseIn), 6);
    EXPECT_TRUE(WorkIs(Compose({{0, 0, 640, 344, 0, 0}})));
    BlindStep();
    EXPECT_TRUE(WorkIsPicture());
    Engine.Phase = PhaseOut;
    BlindStep();
    // n = 5, h = 40 of every 43-row slat; the bottom six rows are background
    // again at once.
    EXPECT_TRUE(WorkIs(Compose(Slats(640, 43, 3, 40))));
}

TEST_F(OpeningStepsTest, TwistSlidesTheQuartersOutOfTheCentreLines) {
    SetUpScreen(640, 480);
    TwistStep();
    // a = b = 30 round the centre (320, 240).
    EXPECT_TRUE(WorkIs(Compose({{290, 0, 30, 240, 0, 0},
                                {320, 210, 320, 30, 320, 0},
                                {320, 240, 30, 240, 610, 240},
                                {0, 240, 320, 30, 0, 450}})));
    // Tick 11 brings a to 320: already the whole picture; tick 12 ends.
    TicksIn(Twist, 10);
    EXPECT_EQ(Engine.Phase, PhaseIn);
    EXPECT_TRUE(WorkIsPicture());
    TwistStep();
    EXPECT_EQ(Engine.Phase, PhaseHold);
    EXPECT_TRUE(WorkIsPicture());
}

TEST_F(OpeningStepsTest, TwistSlidesBackWithTheHeightFollowingTheWidth) {
    SetUpScreen(640, 480);
    TicksInPhase(TwistStep, PhaseIn);
    TwistStep();
    Engine.Phase = PhaseOut;
    TwistStep();
    // a = 290 while b stays 240.
    EXPECT_TRUE(WorkIs(Compose({{30, 0, 290, 240, 0, 0},
                                {320, 0, 320, 240, 320, 0},
                                {320, 240, 290, 240, 350, 240},
                                {0, 240, 320, 240, 0, 240}})));
    TicksIn(Twist, 8);
    // a = 50, and b has followed it down.
    EXPECT_TRUE(WorkIs(Compose({{270, 0, 50, 240, 0, 0},
                                {320, 190, 320, 50, 320, 0},
                                {320, 240, 50, 240, 590, 240},
                                {0, 240, 320, 50, 0, 430}})));
}

TEST_F(OpeningStepsTest, TwistKeepsTheRightAndBottomHalvesInPlaceOnOddScreens) {
    SetUpScreen(641, 481);
    TwistStep();
    // The right half starts at the centre line, column 320, and is a column
    // wider than the left; the bottom half likewise a row higher.
    EXPECT_TRUE(WorkIs(Compose({{290, 0, 30, 240, 0, 0},
                                {320, 210, 321, 30, 320, 0},
                                {320, 240, 30, 241, 611, 240},
                                {0, 240, 320, 30, 0, 451}})));
    EXPECT_EQ(TicksInPhase(TwistStep, PhaseIn), 11);
    EXPECT_TRUE(WorkIsPicture());
}

// Out, each quarter slides back into its line and nothing of the picture
// stays behind it, on odd and portrait screens too.
TEST_F(OpeningStepsTest, TwistLeavesOnlyTheBackgroundBehindTheQuartersOnTheWayOut) {
    for (const auto& [width, height] : {std::pair{641, 481}, std::pair{480, 640}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        SetUpScreen(width, height);
        TicksInPhase(TwistStep, PhaseIn);
        TwistStep();
        Engine.Phase = PhaseOut;
        const int cx = width / 2, cy = height / 2;
        const int step = std::max(height / 16, 1);
        int a = cx, b = cy;
        do {
            TwistStep();
            a = std::max(a - step, 0);
            b = std::min(b, a);
            const int right = a > 0 && a >= cx ? width - cx : a;
            const int bottom = b > 0 && b >= cy ? height - cy : b;
            ASSERT_TRUE(WorkIs(Compose({{cx - a, 0, a, cy, 0, 0},
                                        {cx, cy - b, width - cx, b, cx, 0},
                                        {cx, cy, right, height - cy, width - right, cy},
                                        {0, cy, cx, bottom, 0, height - bottom}})))
                << "a " << a << " b " << b;
        } while (Engine.Phase == PhaseOut);
        EXPECT_TRUE(WorkIsBackground());
    }
}

TEST_F(OpeningStepsTest, TwistOnAPortraitScreenEndsPhaseInWhole) {
    SetUpScreen(480, 640);
    // a reaches 240 on tick 6, b reaches 320 on tick 8; tick 9 ends.
    EXPECT_EQ(TicksInPhase(TwistStep, PhaseIn), 9);
    EXPECT_TRUE(WorkIsPicture());
}

}  // namespace
