#include "win16/kernel/tick_count.h"

#include <gtest/gtest.h>

#include <time.h>

#include <memory>

namespace {

using win16::ManualClock;

TEST(TickCount, ManualClockWrapsLikeTheThirtyTwoBitCount) {
    ManualClock clock(0xFFFFFFF0);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    clock.Advance(0x20);
    EXPECT_EQ(GetTickCount(), 0x10u);
    // Elapsed time across the wrap comes out right in unsigned arithmetic.
    EXPECT_EQ(GetTickCount() - DWORD{0xFFFFFFF0}, 0x20u);
}

TEST(TickCount, NewestManualClockWinsAndEndingOneRestoresThePrevious) {
    ManualClock outer(100);
    {
        ManualClock inner(5000);
        EXPECT_EQ(GetTickCount(), 5000u);
        outer.Advance(1);
        EXPECT_EQ(GetTickCount(), 5000u);
    }
    EXPECT_EQ(GetTickCount(), 101u);

    // One that ends out of turn leaves the newest in charge.
    auto middle = std::make_unique<ManualClock>(200);
    ManualClock newest(300);
    middle.reset();
    EXPECT_EQ(GetTickCount(), 300u);
}

TEST(TickCount, ReadingStepMovesTheClockAfterEveryReadingOnly) {
    ManualClock clock(100);
    clock.SetReadingStep(1);
    EXPECT_EQ(GetTickCount(), 100u);
    EXPECT_EQ(GetTickCount(), 101u);
    // Looking at the clock itself is no reading.
    EXPECT_EQ(clock.Now(), 102u);
    EXPECT_EQ(clock.Now(), 102u);
    clock.Advance(48);
    EXPECT_EQ(GetTickCount(), 150u);
    clock.SetReadingStep(0);
    EXPECT_EQ(GetTickCount(), 151u);
    EXPECT_EQ(GetTickCount(), 151u);
}

DWORD MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<DWORD>(static_cast<unsigned long long>(now.tv_sec) * 1000 +
                              static_cast<unsigned long long>(now.tv_nsec) / 1000000);
}

TEST(TickCount, SystemCountFollowsTheMonotonicClockOnceManualClocksEnd) {
    {
        ManualClock clock(7);
        EXPECT_EQ(GetTickCount(), 7u);
    }
    // Differences are taken modulo 2^32, so the test also holds on a machine
    // that has been up long enough for the count to wrap.
    const DWORD reference = MonotonicMilliseconds();
    EXPECT_LT(GetTickCount() - reference, 1000u);
    const DWORD before = GetTickCount();
    timespec pause{0, 30 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    const DWORD elapsed = GetTickCount() - before;
    EXPECT_GE(elapsed, 30u);
    EXPECT_LT(elapsed, 5000u);
}

}  // namespace
