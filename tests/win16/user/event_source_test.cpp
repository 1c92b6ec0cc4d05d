/*
 * Checks how an idle event source waits: on the steady clock it really sleeps, and on a manual
 * clock it moves that clock forward instead. The last test checks that a source can be put in
 * place of the current one and taken out again.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "win16/user/event_source.h"

namespace win16::user {
namespace {

using Clock = std::chrono::steady_clock;

TEST(IdleEventSource, OnTheRealClockItSleepsUntilTheTimeoutOrAWakeUp) {
    IdleEventSource source;
    const auto start = Clock::now();
    source.WaitForEvents(30);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(30));
    // A wake-up given before the wait (as from a signal handler) ends it at once.
    source.WakeUp();
    const auto woken = Clock::now();
    // If the earlier wake-up were lost, this INFINITE wait would hang the test rather than fail
    // it. The five seconds only leave room for a slow machine.
    source.WaitForEvents(INFINITE);
    EXPECT_LT(Clock::now() - woken, std::chrono::seconds(5));
}

TEST(IdleEventSource, OnAManualClockWaitingMovesTheClock) {
    ManualClock clock(500);
    IdleEventSource source(&clock);
    const auto start = Clock::now();
    source.WaitForEvents(60000);
    // The clock starts at 500 and the wait adds 60000, so the tick count, which reads the manual
    // clock here, gives 60500.
    EXPECT_EQ(GetTickCount(), 60500u);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

TEST(EventSource, TheBuiltInSourceComesBackWhenNoneIsSet) {
    EventSource* built_in = &CurrentEventSource();
    IdleEventSource mine;
    SetEventSource(&mine);
    EXPECT_EQ(&CurrentEventSource(), &mine);
    // The source is a local of this test, so it must stop being the current one before it goes out
    // of scope.
    SetEventSource(nullptr);
    EXPECT_EQ(&CurrentEventSource(), built_in);
}

}  // namespace
}  // namespace win16::user
