/*
 * Runs a message filter chain of two hooks that write their names to a shared trail. The tests
 * install FirstHook and then SecondHook, and keep what SetWindowsHook returns in the pointer that
 * the hook later passes to DefHookProc. CallMsgFilter enters at the newest hook, so the trail
 * shows both the order of the calls and how far a message got. The trail, the pointers and the
 * installed hooks outlive a test, so the fixture resets the first two before it and unhooks after
 * it.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/win16/user/message_recorder.h"

namespace win16::user::testing {
namespace {

// Each hook notes its name and passes the message on through the hook it
// was given when installed, as the program's filter does.
std::string trail;
HOOKPROC below_first = nullptr;
HOOKPROC below_second = nullptr;
// SecondHook takes dialog messages with this number. WM_NULL serves as "take none", as no test
// here filters a WM_NULL message.
UINT taken_message = WM_NULL;

LRESULT FirstHook(int code, WPARAM wParam, LPARAM lParam) {
    trail += "first ";
    // DefHookProc gets the address of the saved pointer, not its value, so it can correct the
    // pointer when the hook below has been removed.
    return DefHookProc(code, wParam, lParam, &below_first);
}

LRESULT SecondHook(int code, WPARAM wParam, LPARAM lParam) {
    trail += "second ";
    const MSG* message = FarObject<const MSG>(lParam);
    if (code == MSGF_DIALOGBOX && message != nullptr && message->message == taken_message)
        return 1;
    return DefHookProc(code, wParam, lParam, &below_second);
}

class HooksTest : public UserTest {
protected:
    HooksTest() {
        trail.clear();
        below_first = below_second = nullptr;
        taken_message = WM_NULL;
    }
    ~HooksTest() override {
        // Unhooking a hook that is not installed just returns FALSE, so both calls can run
        // whatever the test left behind.
        UnhookWindowsHook(WH_MSGFILTER, FirstHook);
        UnhookWindowsHook(WH_MSGFILTER, SecondHook);
    }
};

TEST_F(HooksTest, TheChainRunsNewestFirstAndAHookMayTakeTheMessage) {
    MSG message{0, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
    EXPECT_FALSE(CallMsgFilter(&message, MSGF_DIALOGBOX)) << "no hook";
    below_first = SetWindowsHook(WH_MSGFILTER, FirstHook);
    EXPECT_EQ(below_first, nullptr);
    below_second = SetWindowsHook(WH_MSGFILTER, SecondHook);
    EXPECT_EQ(below_second, FirstHook);

    EXPECT_FALSE(CallMsgFilter(&message, MSGF_DIALOGBOX));
    EXPECT_EQ(trail, "second first ");
    trail.clear();
    taken_message = WM_KEYDOWN;
    EXPECT_TRUE(CallMsgFilter(&message, MSGF_DIALOGBOX));
    // SecondHook returned 1 without calling DefHookProc, so the chain stopped there and FirstHook
    // left no mark.
    EXPECT_EQ(trail, "second ");
    trail.clear();
    EXPECT_FALSE(CallMsgFilter(&message, MSGF_MENU)) << "the hook looks at the code";
    EXPECT_EQ(trail, "second first ");
}

TEST_F(HooksTest, UnhookingTheLowerHookShortensTheChain) {
    below_first = SetWindowsHook(WH_MSGFILTER, FirstHook);
    below_second = SetWindowsHook(WH_MSGFILTER, SecondHook);
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, FirstHook));
    EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER, FirstHook));
    MSG message{0, WM_USER, 0, 0, 0, {0, 0}};
    EXPECT_FALSE(CallMsgFilter(&message, MSGF_DIALOGBOX));
    // The second hook's saved "previous" was stale; it is never called.
    EXPECT_EQ(trail, "second ");
    // It held FirstHook until the filter call, in which DefHookProc found that hook gone and wrote
    // null through the address it was given.
    EXPECT_EQ(below_second, nullptr);
    // A null result alone could also mean that the chain was empty. The failed unhooking on the
    // next line shows that nothing was installed.
    EXPECT_EQ(SetWindowsHook(WH_MSGFILTER - 5, FirstHook), nullptr);
    EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER - 5, FirstHook));
}

}  // namespace
}  // namespace win16::user::testing
