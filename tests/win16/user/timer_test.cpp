/*
 * Runs window timers against the fixture's clock, which moves only when a test advances it or when
 * GetMessage waits. A timer falls due one interval after it was set or last delivered, and its
 * message is made when the queue is asked for one. The tests read these messages by peeking, by
 * waiting or by dispatching them, and check their order, replacement, limits and end.
 */
#include <gtest/gtest.h>

#include "tests/win16/user/message_recorder.h"

namespace win16::user::testing {
namespace {

class TimerTest : public UserTest {
protected:
    // The WM_TIMER ids the window would get now, without waiting.
    std::vector<WPARAM> TicksNow() {
        std::vector<WPARAM> ids;
        MSG message;
        // The filter leaves other messages queued. The loop ends because a delivered timer is due
        // again only after another interval, and the clock stands still here.
        while (PeekMessage(&message, 0, WM_TIMER, WM_TIMER, PM_REMOVE))
            ids.push_back(message.wParam);
        return ids;
    }
};

TEST_F(TimerTest, ALateTimerComesOnceAndStartsAgainFromThen) {
    const HWND window = MakeWindow();
    ASSERT_EQ(SetTimer(window, 1, 50, nullptr), 1u);
    clock_.Advance(49);
    EXPECT_TRUE(TicksNow().empty());
    // With the timer set at 0, the clock is now at 1049 and twenty ticks have been missed, yet one
    // is delivered. The next is due at 1099, counted from the delivery, and not at 1100.
    clock_.Advance(1000);
    EXPECT_EQ(TicksNow(), std::vector<WPARAM>{1}) << "the missed ticks are not made up";
    clock_.Advance(49);
    EXPECT_TRUE(TicksNow().empty()) << "due one interval after delivery";
    clock_.Advance(1);
    EXPECT_EQ(TicksNow(), std::vector<WPARAM>{1});
}

TEST_F(TimerTest, PeekingWithoutRemovingLeavesTheTimerDue) {
    const HWND window = MakeWindow();
    SetTimer(window, 4, 10, nullptr);
    clock_.Advance(10);
    MSG message;
    // Looking with PM_NOREMOVE must not start the interval again, or TicksNow would find nothing
    // at the same clock time.
    ASSERT_TRUE(PeekMessage(&message, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_TIMER);
    EXPECT_EQ(message.hwnd, window);
    EXPECT_EQ(TicksNow(), std::vector<WPARAM>{4});
}

TEST_F(TimerTest, GetMessageWaitsForTheNextTimerOnTheClock) {
    const HWND window = MakeWindow();
    SetTimer(window, 1, 50, nullptr);
    SetTimer(window, 2, 30, nullptr);
    std::vector<std::pair<WPARAM, DWORD>> ticks;
    MSG message;
    // GetMessage moves the clock on to the nearest due time. The clock is expected to start at
    // 1000, so the subtraction gives the time since the timers were set.
    while (ticks.size() < 5 && GetMessage(&message, 0, 0, 0))
        ticks.emplace_back(message.wParam, GetTickCount() - 1000);
    const std::vector<std::pair<WPARAM, DWORD>> expected{
        {2, 30}, {1, 50}, {2, 60}, {2, 90}, {1, 100}};
    EXPECT_EQ(ticks, expected);
    // Timer 2 would be next at 120. Without it the wait runs on to timer 1, last delivered at 100
    // and due at 150.
    EXPECT_TRUE(KillTimer(window, 2));
    EXPECT_FALSE(KillTimer(window, 2));
    ASSERT_TRUE(GetMessage(&message, 0, 0, 0));
    EXPECT_EQ(message.wParam, 1);
    EXPECT_EQ(GetTickCount() - 1000, 150u);
}

TEST_F(TimerTest, PostedMessagesThenPaintThenTimers) {
    const HWND window = MakeWindow(WS_POPUP | WS_VISIBLE);
    SetTimer(window, 1, 10, nullptr);
    // The timer is due and the window unpainted before the message is posted, so the expected
    // order comes from priority and not from age.
    clock_.Advance(10);
    PostMessage(window, WM_USER, 0, 0);
    Log().clear();
    MSG message;
    std::vector<UINT> order;
    for (int i = 0; i < 3 && GetMessage(&message, 0, 0, 0); ++i) {
        order.push_back(message.message);
        // WM_PAINT comes back for as long as the window has an update region, so without
        // dispatching it the loop would never reach the timer.
        DispatchMessage(&message);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
    // DefWindowProc's painting erased with the class brush and validated.
    RECT update;
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
    ExpectSequence(LogOf(window),
                   {{WM_SETCURSOR, kOptional},
                    {WM_USER, kSent},
                    {WM_PAINT, kSent},
                    {WM_ERASEBKGND, kSent},
                    {WM_TIMER, kSent}},
                   "dispatched");
}

TEST_F(TimerTest, TimerProceduresAreCalledByDispatch) {
    // A lambda converts to a plain procedure pointer only if it captures nothing, so the list has
    // to be static, and is cleared because it outlives the test.
    static std::vector<std::pair<HWND, UINT>> calls;
    calls.clear();
    const TIMERPROC procedure = [](HWND window, UINT message, UINT id, DWORD) {
        calls.emplace_back(window, id);
        EXPECT_EQ(message, WM_TIMER);
    };
    const HWND window = MakeWindow();
    SetTimer(window, 7, 5, procedure);
    const UINT free_timer = SetTimer(0, 0, 5, procedure);
    EXPECT_NE(free_timer, 0u);
    EXPECT_NE(SetTimer(0, 0, 5, procedure), free_timer) << "each window-less timer gets its own id";
    clock_.Advance(5);
    Pump();
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_TRUE(std::find(calls.begin(), calls.end(), std::pair<HWND, UINT>{window, 7}) !=
                calls.end());
    EXPECT_TRUE(Log().empty()) << "the window procedure does not see them";
    EXPECT_TRUE(KillTimer(0, free_timer));
    // Counts on the second window-less timer having the id that follows the first.
    EXPECT_TRUE(KillTimer(0, free_timer + 1));
}

TEST_F(TimerTest, SettingAgainReplacesAndBadRequestsFail) {
    const HWND window = MakeWindow();
    SetTimer(window, 1, 100, nullptr);
    // The first timer would come at 100. Its replacement, set at 90 for 20, comes at 110, so
    // finding nothing at 109 also shows that the old one is gone.
    clock_.Advance(90);
    EXPECT_EQ(SetTimer(window, 1, 20, nullptr), 1u);
    EXPECT_EQ(LiveTimerCount(), 1);
    clock_.Advance(19);
    EXPECT_TRUE(TicksNow().empty()) << "the new interval counts from the new call";
    clock_.Advance(1);
    EXPECT_EQ(TicksNow().size(), 1u);
    EXPECT_EQ(SetTimer(999, 1, 10, nullptr), 0u);
    EXPECT_FALSE(KillTimer(window, 2));
    // There are only so many timers.
    UINT made = 0;
    // Ids 10 to 99 ask for 90 timers, so a smaller count means that a request was refused.
    for (UINT id = 10; id < 100 && SetTimer(window, id, 10, nullptr) != 0; ++id)
        ++made;
    EXPECT_LT(made, 90u);
    DestroyWindow(window);
    EXPECT_EQ(LiveTimerCount(), 0);
}

TEST_F(TimerTest, TheClockWrapsWithoutStoppingTimers) {
    // The clock stands 16 ticks before its 32-bit wrap, so a timer of 32 is due at 0x10, a smaller
    // number than the time now. Comparing the two directly would make it due at once.
    clock_.Set(0xFFFFFFF0u);
    const HWND window = MakeWindow();
    SetTimer(window, 1, 32, nullptr);
    MSG message;
    ASSERT_TRUE(GetMessage(&message, 0, 0, 0));
    EXPECT_EQ(message.message, WM_TIMER);
    EXPECT_EQ(GetTickCount(), 0x10u);
}

}  // namespace
}  // namespace win16::user::testing
