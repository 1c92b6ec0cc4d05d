/*
 * Checks the message filter hook that turns F1 in a dialog into a posted HelpMessage. The fixture
 * builds three nested windows and a chain of two hooks, with the tested one in front of
 * EarlierHook. Each test then reads two traces: the message left in the queue, and earlier_calls,
 * which tells whether the hook passed the call on.
 */
#include "host/help_filter_hook.h"

#include <gtest/gtest.h>

#include "win16/user/user.h"

namespace {

constexpr char kClassName[] = "HelpHookTestClass";

// The hook that was in front before ours.
int earlier_calls = 0;
LRESULT EarlierHook(int /*code*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    ++earlier_calls;
    // Differs from 0 and from TRUE, so a result of 7 can only have come down the chain.
    return 7;
}

class HelpFilterHookTest : public ::testing::Test {
protected:
    HelpFilterHookTest() {
        win16::user::ResetMessageQueue();
        WNDCLASS window_class{};
        window_class.lpfnWndProc = DefWindowProc;
        window_class.lpszClassName = kClassName;
        EXPECT_NE(RegisterClass(&window_class), 0u);
        dialog_ = CreateWindow(kClassName, "", WS_POPUP, 0, 0, 200, 100, 0, 0, 0, nullptr);
        // The button lies two levels below the dialog, so a request for it has to climb past the
        // group.
        group_ = CreateWindow(kClassName, "", WS_CHILD, 0, 0, 100, 50, dialog_, 0, 0, nullptr);
        button_ = CreateWindow(kClassName, "", WS_CHILD, 0, 0, 20, 10, group_, 0, 0, nullptr);
        EXPECT_NE(button_, 0);
        earlier_calls = 0;
        HelpMessage = RegisterWindowMessage("HelpHookTest");
        EXPECT_EQ(SetWindowsHook(WH_MSGFILTER, EarlierHook), nullptr);
        // The later hook is called first. SetWindowsHook returns the one it displaced, here
        // EarlierHook, which is kept for passing calls on.
        PreviousFilterHook = SetWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
    }
    ~HelpFilterHookTest() override {
        UnhookWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
        UnhookWindowsHook(WH_MSGFILTER, EarlierHook);
        PreviousFilterHook = nullptr;
        HelpMessage = 0;
        // The group and the button go with their parent, which leaves no window of the class when
        // it is unregistered.
        DestroyWindow(dialog_);
        UnregisterClass(kClassName, 0);
        win16::user::ResetMessageQueue();
    }

    // The help request posted, or 0 for none; taken from the queue.
    HWND HelpPostedTo() {
        MSG message{};
        // The range holds HelpMessage alone, so other messages stay queued. Removing it lets the
        // next check start from none.
        if (!PeekMessage(&message, 0, HelpMessage, HelpMessage, PM_REMOVE))
            return 0;
        return message.hwnd;
    }

    HWND dialog_ = 0;
    HWND group_ = 0;
    HWND button_ = 0;
};

TEST_F(HelpFilterHookTest, F1InADialogAsksTheDialogForHelp) {
    // The focus may be deep in the dialog or on the dialog itself; the request goes to the dialog
    // each time.
    for (const HWND focus : {button_, group_, dialog_}) {
        MSG key{focus, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
        EXPECT_TRUE(CallMsgFilter(&key, MSGF_DIALOGBOX));
        EXPECT_EQ(HelpPostedTo(), dialog_);
    }
    EXPECT_EQ(earlier_calls, 0);
    // A key without a window is taken all the same, and asks nothing.
    MSG no_window{0, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
    EXPECT_TRUE(CallMsgFilter(&no_window, MSGF_DIALOGBOX));
    EXPECT_EQ(HelpPostedTo(), 0);
}

TEST_F(HelpFilterHookTest, OtherMessagesGoOnDownTheChain) {
    // Each differs from the F1 press in one respect: another key, the release, or a character
    // whose code equals VK_F1 (0x70, the letter "p").
    const MSG others[] = {
        {button_, WM_KEYDOWN, VK_F2, 0, 0, {0, 0}},
        {button_, WM_KEYUP, VK_F1, 0, 0, {0, 0}},
        {button_, WM_CHAR, VK_F1, 0, 0, {0, 0}},
    };
    for (MSG message : others) {
        // The hook receives the MSG as an address within an LPARAM, which this object provides
        // while in scope.
        const win16::ScopedFarAddress address(&message);
        EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(MSGF_DIALOGBOX, 0, address.value()), 7);
    }
    EXPECT_EQ(earlier_calls, 3);
    MSG key{button_, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
    const win16::ScopedFarAddress address(&key);
    // A negative code is passed on even for an F1 press: the count goes from 3 to 4 and no help is
    // posted.
    EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(-1, 0, address.value()), 7);
    EXPECT_EQ(earlier_calls, 4);
    EXPECT_EQ(HelpPostedTo(), 0);
}

TEST_F(HelpFilterHookTest, MenusAndOtherLoopsAreNotPassedOn) {
    MSG key{button_, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
    const win16::ScopedFarAddress address(&key);
    // 0 rather than 7 shows that the call ended in this hook, neither taken nor handed to
    // EarlierHook.
    EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(MSGF_MENU, 0, address.value()), 0);
    EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(MSGF_MESSAGEBOX, 0, address.value()), 0);
    EXPECT_EQ(earlier_calls, 0);
    EXPECT_EQ(HelpPostedTo(), 0);
}

}  // namespace
