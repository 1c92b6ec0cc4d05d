/*
 * Tests the message queue through the calls a program's loop makes: posting, peeking, getting,
 * translating and dispatching. Posted messages wait until Pump, PeekMessage or GetMessage takes
 * them, while sent ones go straight to the window procedure, and the log tells the two apart with
 * kPosted and kSent. Several tests turn on what happens when a message is taken rather than when
 * it is posted: the quit comes after what is waiting, a character follows its key, and the keys of
 * a vanished window find a new target.
 */
#include <gtest/gtest.h>

#include "tests/win16/user/message_recorder.h"

namespace win16::user::testing {
namespace {

class MessageQueueTest : public UserTest {};

TEST_F(MessageQueueTest, SendCallsAtOncePostWaitsForTheLoop) {
    const HWND window = MakeWindow();
    EXPECT_TRUE(PostMessage(window, WM_USER + 1, 1, 10));
    // WM_USER + 1 is already waiting, but sending passes the queue by, so only WM_USER + 2 is
    // logged before the loop runs. No answer is set, so the 0 comes from DefWindowProc.
    EXPECT_EQ(SendMessage(window, WM_USER + 2, 2, 20), 0);
    ExpectSequence(Log(), {{WM_USER + 2, kSent}}, "before the loop");
    EXPECT_TRUE(PostMessage(window, WM_USER + 3, 3, 30));
    Pump();
    ExpectSequence(Log(),
                   {{WM_USER + 2, kSent},
                    {WM_USER + 1, kPosted | kWParam, 1},
                    {WM_USER + 3, kPosted | kWParam, 3}},
                   "after the loop");
    EXPECT_EQ(Log()[1].lParam, 10);
}

TEST_F(MessageQueueTest, PeekFiltersByWindowAndRange) {
    const HWND first = MakeWindow();
    const HWND second = MakeWindow();
    PostMessage(first, WM_USER + 1, 0, 0);
    PostMessage(second, WM_USER + 2, 0, 0);
    PostMessage(first, WM_KEYDOWN, VK_F1, 0);
    PostMessage(second, WM_MOUSEMOVE, 0, 0);
    struct Case {
        const char* name;
        HWND window;
        UINT low, high;
        UINT wanted;  // WM_NULL: nothing matches
    };
    // Window 0 stands for any window, and low and high both 0 stand for any message. Where several
    // messages match, the oldest is found: all four match "any", and WM_USER + 1 was posted first.
    const Case cases[] = {
        {"any", 0, 0, 0, WM_USER + 1},
        {"second window", second, 0, 0, WM_USER + 2},
        {"keys", 0, WM_KEYFIRST, WM_KEYLAST, WM_KEYDOWN},
        {"mouse of first", first, WM_MOUSEFIRST, WM_MOUSELAST, WM_NULL},
        {"mouse of second", second, WM_MOUSEFIRST, WM_MOUSELAST, WM_MOUSEMOVE},
        {"one number", 0, WM_USER + 2, WM_USER + 2, WM_USER + 2},
    };
    for (const Case& c : cases) {
        MSG message{};
        // PM_NOREMOVE leaves the queue as it was, so each case looks at the same four messages.
        const BOOL found = PeekMessage(&message, c.window, c.low, c.high, PM_NOREMOVE);
        EXPECT_EQ(found, c.wanted != WM_NULL) << c.name;
        if (found) {
            EXPECT_EQ(message.message, c.wanted) << c.name;
        }
    }
    // Taking with a filter leaves the others in order.
    MSG message;
    ASSERT_TRUE(PeekMessage(&message, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(message.hwnd, first);
    EXPECT_EQ(message.wParam, VK_F1);
    std::vector<UINT> rest;
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE))
        rest.push_back(message.message);
    // The key was third of the four, so the first, second and fourth are left in the order they
    // were posted.
    EXPECT_EQ(rest, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_MOUSEMOVE}));
}

TEST_F(MessageQueueTest, QuitComesAfterThePostedMessagesWithItsCode) {
    const HWND window = MakeWindow();
    PostMessage(window, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG message;
    ASSERT_TRUE(GetMessage(&message, 0, 0, 0));
    EXPECT_EQ(message.message, WM_USER);
    // Even a loop that waits on one window sees the quit request.
    EXPECT_FALSE(GetMessage(&message, window, 0, 0));
    // GetMessage fills in the message even when it returns FALSE, which is how a loop gets the
    // exit code from wParam after it ends.
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 3);
    EXPECT_FALSE(PeekMessage(&message, 0, 0, 0, PM_REMOVE)) << "the quit comes once";
}

TEST_F(MessageQueueTest, QuitFromASignalIsSeenAtTheNextLook) {
    // Nothing is posted in this test, so the quit request alone has to make GetMessage return.
    PostQuitMessageFromSignal(9);
    MSG message;
    EXPECT_FALSE(GetMessage(&message, 0, 0, 0));
    EXPECT_EQ(message.wParam, 9);
}

TEST_F(MessageQueueTest, MouseMovesCoalesce) {
    const HWND window = MakeWindow();
    // A move replaces the one waiting just before it, so (2, 2) takes the place of (1, 1). The
    // move to (3, 3) stays separate, because merging it across the button press would change where
    // the pointer was when the button went down.
    PostMessage(window, WM_MOUSEMOVE, 0, MAKELONG(1, 1));
    PostMessage(window, WM_MOUSEMOVE, 0, MAKELONG(2, 2));
    PostMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(2, 2));
    PostMessage(window, WM_MOUSEMOVE, 0, MAKELONG(3, 3));
    Pump();
    ExpectSequence(Log(),
                   {{WM_MOUSEMOVE, kPosted}, {WM_LBUTTONDOWN, kPosted}, {WM_MOUSEMOVE, kPosted}},
                   "moves");
    EXPECT_EQ(Log()[0].lParam, MAKELONG(2, 2));
}

TEST_F(MessageQueueTest, TranslateTypesTheKeysCharacter) {
    const HWND window = MakeWindow();
    struct Case {
        const char* name;
        UINT message;
        WPARAM key;
        const char* character;  // nullptr: from a plain PostMessage
        std::vector<Expected> typed;
    };
    // Without given text a letter key is taken as lower case, so 'Q' types 'q'. Given text is used
    // as it is, with one message for each byte: "\x82\xA0" gives 0x82 and then 0xA0. Empty text
    // differs from nullptr, as it says that the key types nothing and stops the guess. A system
    // key types WM_SYSCHAR in place of WM_CHAR.
    const Case cases[] = {
        {"letter guessed", WM_KEYDOWN, 'Q', nullptr, {{WM_CHAR, kPosted | kWParam, 'q'}}},
        {"shifted letter given", WM_KEYDOWN, 'Q', "Q", {{WM_CHAR, kPosted | kWParam, 'Q'}}},
        {"double-byte character",
         WM_KEYDOWN,
         'A',
         "\x82\xA0",
         {{WM_CHAR, kPosted | kWParam, 0x82}, {WM_CHAR, kPosted | kWParam, 0xA0}}},
        {"key that types nothing", WM_KEYDOWN, VK_F1, nullptr, {}},
        {"given nothing", WM_KEYDOWN, 'A', "", {}},
        {"escape", WM_KEYDOWN, VK_ESCAPE, nullptr, {{WM_CHAR, kPosted | kWParam, 0x1B}}},
        {"system key", WM_SYSKEYDOWN, 'X', "x", {{WM_SYSCHAR, kPosted | kWParam, 'x'}}},
        {"key up", WM_KEYUP, 'A', nullptr, {}},
    };
    for (const Case& c : cases) {
        // Only PostKeyMessage can carry text along with the key; a message from PostMessage leaves
        // the character to be worked out from the key code.
        if (c.character != nullptr)
            PostKeyMessage(window, c.message, c.key, 1, c.character);
        else
            PostMessage(window, c.message, c.key, 1);
        MSG message;
        // The key message is taken here and translated but never dispatched, so the pump below
        // finds only the characters that the translation put into the queue.
        ASSERT_TRUE(PeekMessage(&message, 0, 0, 0, PM_REMOVE)) << c.name;
        EXPECT_EQ(TranslateMessage(&message), c.typed.empty() ? FALSE : TRUE) << c.name;
        Log().clear();
        Pump();
        ExpectSequence(Log(), c.typed, c.name);
        Log().clear();
    }
}

TEST_F(MessageQueueTest, TheCharacterComesBetweenTheKeyDownAndItsKeyUp) {
    const HWND window = MakeWindow();
    PostKeyMessage(window, WM_KEYDOWN, 'A', 1, "a");
    PostKeyMessage(window, WM_KEYUP, 'A', 1, nullptr);
    MSG message;
    std::vector<UINT> order;
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
        order.push_back(message.message);
        // The key up is already waiting when the key down is translated. The character therefore
        // has to go in ahead of it; added at the end of the queue, it would come after the
        // release.
        TranslateMessage(&message);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
}

TEST_F(MessageQueueTest, KeysTypedAheadIntoAWindowThatGoesReachTheFocusWhenTaken) {
    const HWND ending = MakeWindow();
    const HWND owner = MakeWindow();
    PostKeyMessage(ending, WM_SYSKEYDOWN, 'A', 1, "a");
    PostMessage(ending, WM_USER + 1, 0, 0);
    PostKeyMessage(ending, WM_SYSKEYUP, 'A', 1, nullptr);
    DestroyWindow(ending);
    // The focus is set only after the first window has gone, so the keys cannot have been handed
    // to this window at the destruction. They waited without a window in between.
    SetFocus(owner);
    MSG message;
    std::vector<std::pair<HWND, UINT>> taken;
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE))
        taken.emplace_back(message.hwnd, message.message);
    // The program's own message went with its window.
    EXPECT_EQ(taken,
              (std::vector<std::pair<HWND, UINT>>{{owner, WM_SYSKEYDOWN}, {owner, WM_SYSKEYUP}}));

    // With no window to take them, they are lost rather than left waiting.
    const HWND gone = MakeWindow();
    PostKeyMessage(gone, WM_KEYDOWN, 'B', 1, "b");
    DestroyWindow(gone);
    DestroyWindow(owner);
    SetActiveWindow(0);
    EXPECT_FALSE(PeekMessage(&message, 0, 0, 0, PM_REMOVE));
    const HWND later = MakeWindow();
    // A key that was still waiting would now go to this window. The look above, made while there
    // was no focus, must have dropped it for good.
    SetFocus(later);
    EXPECT_FALSE(PeekMessage(&message, 0, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, RegisteredMessagesShareNumbersByName) {
    const UINT help = RegisterWindowMessage("MirteaHelp");
    // Registered messages have numbers from 0xC000 up, which keeps them clear of the WM_USER
    // range. The same name in another case gives the same number, and an empty or null name gives
    // 0.
    EXPECT_GE(help, 0xC000);
    EXPECT_EQ(RegisterWindowMessage("mirteahelp"), help);
    EXPECT_EQ(RegisterWindowMessage("MIRTEAHELP"), help);
    const UINT other = RegisterWindowMessage("MirteaOther");
    EXPECT_GE(other, 0xC000);
    EXPECT_NE(other, help);
    EXPECT_EQ(RegisterWindowMessage(""), 0);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0);
    // Two katakana whose trail bytes look like "A" and "a": folding by bytes
    // would take them for one name.
    EXPECT_NE(RegisterWindowMessage("\x83\x41"), RegisterWindowMessage("\x83\x61"));
}

TEST_F(MessageQueueTest, MessagesCarryTheirTimeAndThePointerPosition) {
    const HWND window = MakeWindow();
    SetCursorPos(5, 6);
    clock_.Set(4321);
    PostMessage(window, WM_USER, 0, 0);
    // The time is stamped at posting. The clock reads 4421 when the message is taken, yet both the
    // message and GetMessageTime give 4321.
    clock_.Advance(100);
    MSG message;
    ASSERT_TRUE(GetMessage(&message, 0, 0, 0));
    EXPECT_EQ(message.time, 4321u);
    EXPECT_EQ(message.pt.x, 5);
    EXPECT_EQ(GetMessageTime(), 4321);
    // The position holds x in the low word and y in the high word: 5 + 6 * 65536 = 393221.
    EXPECT_EQ(GetMessagePos(), DWORD(MAKELONG(5, 6)));
}

TEST_F(MessageQueueTest, DialogMessagesGoToTheHandlerWhenThereIsOne) {
    const HWND window = MakeWindow();
    MSG message{window, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(IsDialogMessage(window, &message));
    SetDialogMessageHandler(
        [](HWND, MSG* taken) { return taken->wParam == VK_TAB ? TRUE : FALSE; });
    EXPECT_TRUE(IsDialogMessage(window, &message));
    // The handler ignores its window and would take this tab as well, so the FALSE shows that
    // window 0 is turned away without regard to the handler's answer.
    EXPECT_FALSE(IsDialogMessage(0, &message));
    // Leaves no handler behind for tests that follow in the same process.
    SetDialogMessageHandler(nullptr);
}

}  // namespace
}  // namespace win16::user::testing
