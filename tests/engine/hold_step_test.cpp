/*
 * Drives HoldStep with a hand-moved clock and checks when it reports the end of a hold. The first
 * call begins the hold, a later one reads the next picture ahead, and a return of 1 ends it with
 * Engine.Phase at PhaseOut. Progress lives in globals such as HoldStart, ReadAheadDue, NextIndex
 * and Pending, so tests that run several holds reset what the previous one left.
 */
#include "engine/hold_step.h"

#include <gtest/gtest.h>

#include "engine/engine_state.h"
#include "engine/pending_picture.h"
#include "engine/show_position.h"
#include "settings/settings.h"
#include "tests/support/engine_fixture.h"
#include "win16/kernel/tick_count.h"

namespace {

class HoldStepTest : public test::EngineTest {
protected:
    HoldStepTest() : clock_(5000) { Engine.Phase = PhaseHold; }

    // Ticks every 50 ms until the hold ends; returns the milliseconds from the
    // first hold tick to the tick on which it ended.
    DWORD HoldLength() {
        const DWORD start = clock_.Now();
        // The bound covers 50 seconds of clock time, well above the longest wait tested, so a hold
        // that never ends fails instead of looping forever.
        for (int tick = 0; tick < 1000; ++tick) {
            if (HoldStep() == 1)
                return clock_.Now() - start;
            clock_.Advance(50);
        }
        ADD_FAILURE() << "the hold never ended";
        return 0;
    }

    win16::ManualClock clock_;
};

TEST_F(HoldStepTest, EndsOnTheFirstTickPastTheWaitOnceTheNextPictureIsRead) {
    const std::string picture = WritePicture("sea.png", 8, 8, 0x336699);
    WriteShowList({picture + ",ブロック"});
    const struct {
        std::int16_t wait_seconds;
        // Ticks fall on multiples of 50 ms, so with no wait the hold is still on at 300 and ends
        // at 350.
        DWORD expected_ms;
    } cases[] = {{0, 350}, {1, 1000}, {10, 10000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait_seconds);
        WaitSeconds = c.wait_seconds;
        Engine.Phase = PhaseHold;
        // Without this, the picture read in the previous case could satisfy the Pending check
        // below.
        ReleasePendingPicture();
        EXPECT_EQ(HoldLength(), c.expected_ms);
        EXPECT_EQ(Engine.Phase, PhaseOut);
        EXPECT_EQ(HoldStart, 0u);
        EXPECT_NE(Pending.handle, 0);
    }
}

TEST_F(HoldStepTest, TheReadAheadCountsIntoTheWait) {
    const std::string picture = WritePicture("sea.png", 8, 8, 0x336699);
    WriteShowList({picture + ",ブロック"});
    WaitSeconds = 2;
    EXPECT_EQ(HoldStep(), 0);  // the hold begins
    // This already exceeds the two-second wait, yet the read-ahead tick returns 0; the next call
    // ends the hold with no further time passing.
    clock_.Advance(2500);      // a slow decode
    EXPECT_EQ(HoldStep(), 0);  // the read-ahead
    EXPECT_EQ(ReadAheadDue, 0);
    EXPECT_EQ(HoldStep(), 1);
}

TEST_F(HoldStepTest, FailingReadsCycleThroughTheListOnePerTick) {
    WriteShowList({"/nowhere/a.png,ブロック", "/nowhere/b.png,ブロック", "/nowhere/c.png,ブロック"},
                  2);
    const std::int16_t steps_before = Engine.StepCounter = 7;
    EXPECT_EQ(HoldStep(), 0);
    // The list starts at entry 2 of 3; each failed read moves on one entry, and 3 wraps to 1.
    const int next[] = {3, 1, 2, 3, 1};
    for (int expected : next) {
        clock_.Advance(50000);
        EXPECT_EQ(HoldStep(), 0);
        EXPECT_EQ(NextIndex, expected);
        EXPECT_EQ(ReadAheadDue, 1);
    }
    EXPECT_EQ(Engine.Phase, PhaseHold);
    EXPECT_EQ(Engine.StepCounter, steps_before) << "the hold leaves the step counter alone";
}

TEST_F(HoldStepTest, HoldsAcrossTheWrapOfTheTickCount) {
    const std::string picture = WritePicture("sea.png", 8, 8, 0x336699);
    WriteShowList({picture + ",ブロック", picture + ",市松"});
    const struct {
        // These are absolute tick counts, not durations: 0xFFFFFF00 lies 256 before the wrap, so
        // 44 means 300 elapsed.
        DWORD begin, not_yet, over;
    } cases[] = {
        {0xFFFFFF00u, 44, 46},  // elapsed 300, then 302, counted across the wrap
        // A hold that begins at tick count 0 is begun once, not again on the
        // next tick with a second read-ahead.
        {0, 301, 302},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.begin);
        ReleasePendingPicture();
        NextIndex = 1;
        clock_.Set(c.begin);
        EXPECT_EQ(HoldStep(), 0);
        clock_.Advance(50);
        EXPECT_EQ(HoldStep(), 0);
        EXPECT_EQ(NextIndex, 2);
        clock_.Set(c.not_yet);
        EXPECT_EQ(HoldStep(), 0);
        EXPECT_EQ(NextIndex, 2) << "one read-ahead only";
        clock_.Set(c.over);
        EXPECT_EQ(HoldStep(), 1);
        Engine.Phase = PhaseHold;
    }
}

}  // namespace
