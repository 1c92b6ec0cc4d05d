/*
 * Follows windows through creation, activation, fields, subclassing and destruction, mostly by
 * comparing the messages that the recorder class logged with an expected sequence. Answer lets a
 * test step in and reply to a message itself, and the live handle and timer counts show that
 * nothing is left behind. Several checks depend on the log holding only what came after the setup,
 * so where it is cleared matters. The last tests look at what windows keep or cover on the screen.
 */
#include <gtest/gtest.h>

#include "tests/win16/user/message_recorder.h"
#include "win16/kernel/handle_table.h"

namespace win16::user::testing {
namespace {

class WindowTest : public UserTest {};

// Logs nothing and answers 7, where the default answer to WM_USER is 0, so a test can tell which
// procedure ran.
LRESULT OtherProc(HWND, UINT, WPARAM, LPARAM) {
    return 7;
}

TEST_F(WindowTest, CreationSendsNcCreateAndCreateBeforeReturning) {
    int tag = 0;
    CREATESTRUCT seen{};
    HWND seen_window = 0;
    // The structure has to be copied while WM_CREATE is being handled, because its far address
    // means nothing afterwards. Returning nullopt leaves the message to its usual handling.
    Answer([&](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_CREATE) {
            seen = *FarObject<CREATESTRUCT>(lParam);
            seen_window = window;
        }
        return std::nullopt;
    });
    // The class is found although its name is written in unusual case, and the address of tag
    // serves as a creation parameter that can be recognised again.
    const HWND window =
        CreateWindowEx(WS_EX_TOPMOST, "reCORDER", "title", WS_POPUP, 3, 4, 20, 10, 0, 0, 0, &tag);
    ASSERT_NE(window, 0);
    ExpectSequence(Log(),
                   {{WM_NCCREATE, kSent}, {WM_CREATE, kSent}, {WM_SIZE, kSent}, {WM_MOVE, kSent}},
                   "creation");
    // WM_SIZE carries the width and height and WM_MOVE the position, each packed into one long.
    EXPECT_EQ(Log()[2].lParam, MAKELONG(20, 10));
    EXPECT_EQ(Log()[3].lParam, MAKELONG(3, 4));
    EXPECT_EQ(seen_window, window);
    EXPECT_EQ(seen.lpCreateParams, &tag);
    EXPECT_EQ(seen.cx, 20);
    EXPECT_EQ(seen.cy, 10);
    EXPECT_EQ(seen.x, 3);
    EXPECT_EQ(seen.dwExStyle, WS_EX_TOPMOST);
    EXPECT_STREQ(seen.lpszName, "title");
    // The structure's far address named it during the message only.
    EXPECT_EQ(NearAddress(Log()[1].lParam), nullptr);
    char text[16];
    EXPECT_EQ(GetWindowText(window, text, sizeof text), 5);
    EXPECT_STREQ(text, "title");
    RECT rect;
    EXPECT_TRUE(GetWindowRect(window, &rect));
    EXPECT_EQ(rect.left, 3);
    EXPECT_EQ(rect.right, 23);
    EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(WindowTest, AVisibleTopLevelWindowIsShownAndActivatedAfterCreate) {
    const HWND window =
        CreateWindowEx(0, kRecorderClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 4, 4, 0, 0, 0, nullptr);
    // Showing comes after the four creation messages, then activation from the application down to
    // the window, and the focus last. All of it happens before CreateWindowEx returns.
    ExpectSequence(Log(),
                   {{WM_NCCREATE, kSent},
                    {WM_CREATE, kSent},
                    {WM_SIZE, kSent},
                    {WM_MOVE, kSent},
                    {WM_SHOWWINDOW, kSent | kWParam, TRUE},
                    {WM_ACTIVATEAPP, kSent | kWParam, TRUE},
                    {WM_NCACTIVATE, kSent | kWParam, TRUE},
                    {WM_ACTIVATE, kSent | kWParam, WA_ACTIVE},
                    {WM_SETFOCUS, kSent}},
                   "visible creation");
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(GetFocus(), window);
}

TEST_F(WindowTest, MinusOneFromCreateDestroysTheWindow) {
    const std::size_t windows_before = LiveHandleCount(HandleKind::Window);
    Answer([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CREATE)
            return -1;
        return std::nullopt;
    });
    EXPECT_EQ(
        CreateWindowEx(0, kRecorderClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 4, 4, 0, 0, 0, nullptr),
        0);
    // The window was to be visible, yet no size, show or activation message appears: the refusal
    // is acted on right after WM_CREATE. The window still gets both destruction messages, so a
    // procedure can free what it set up.
    ExpectSequence(
        Log(),
        {{WM_NCCREATE, kSent}, {WM_CREATE, kSent}, {WM_DESTROY, kSent}, {WM_NCDESTROY, kSent}},
        "failed creation");
    EXPECT_EQ(LiveHandleCount(HandleKind::Window), windows_before);
}

TEST_F(WindowTest, CreationIsRefusedForUnknownClassesAndDeadParents) {
    // An unknown class, a parent handle that names no window and a child without a parent are each
    // refused before any message is sent, which the empty log confirms.
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 4, 4, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(CreateWindowEx(0, kRecorderClass, "", WS_POPUP, 0, 0, 4, 4, 999, 0, 0, nullptr), 0);
    EXPECT_EQ(CreateWindowEx(0, kRecorderClass, "", WS_CHILD, 0, 0, 4, 4, 0, 0, 0, nullptr), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(WindowTest, DestructionEndsOwnedWindowsFirstAndChildrenInside) {
    const HWND parent = MakeWindow();
    const HWND child = MakeWindow(WS_CHILD, parent);
    const HWND owned = MakeWindow(WS_POPUP, parent);
    // Each of the three windows has a message waiting, so the empty queue at the end covers the
    // parent, the child and the owned window.
    PostMessage(parent, WM_USER, 0, 0);
    PostMessage(child, WM_USER, 0, 0);
    PostMessage(owned, WM_USER, 0, 0);
    ASSERT_NE(SetTimer(child, 1, 10, nullptr), 0u);
    // Counted with all three windows alive, hence the 3 taken off later.
    const std::size_t windows_before = LiveHandleCount(HandleKind::Window);
    EXPECT_TRUE(DestroyWindow(parent));
    // The owned popup is finished before the parent hears anything. The child ends between the
    // parent's two messages, so a parent can still reach its children in WM_DESTROY but not in
    // WM_NCDESTROY.
    const std::vector<std::pair<HWND, UINT>> expected{
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {parent, WM_DESTROY},
        {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
    ASSERT_EQ(Log().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Log()[i].hwnd, expected[i].first) << i;
        EXPECT_EQ(Log()[i].message, expected[i].second) << i;
    }
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(LiveHandleCount(HandleKind::Window), windows_before - 3);
    EXPECT_EQ(LiveTimerCount(), 0);
    MSG message;
    EXPECT_FALSE(PeekMessage(&message, 0, 0, 0, PM_REMOVE)) << "queued messages are dropped";
    // A handle that has ended is refused by each call; sending to it gives 0 and reaches no
    // procedure.
    EXPECT_FALSE(DestroyWindow(parent));
    EXPECT_FALSE(PostMessage(parent, WM_USER, 0, 0));
    EXPECT_EQ(SendMessage(parent, WM_USER, 0, 0), 0);
}

// A modeless notice shown over a dialog and destroyed: the dialog is active
// again before the notice leaves the screen, as a window manager needs to
// give it the keys back.
TEST_F(WindowTest, TheOwnerTakesTheActivationOfADestroyedWindow) {
    const HWND owner = MakeWindow(WS_POPUP | WS_VISIBLE);
    const HWND owned = MakeWindow(WS_POPUP | WS_VISIBLE, owner);
    ASSERT_EQ(GetActiveWindow(), owned);
    EXPECT_TRUE(DestroyWindow(owned));
    EXPECT_EQ(GetActiveWindow(), owner);
    // Gives the index of the first matching entry, or -1. It relies on MakeWindow leaving the log
    // empty, since activations from the setup would be found otherwise.
    const auto at = [](HWND window, UINT message) {
        const auto& log = Log();
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log[i].hwnd == window && log[i].message == message)
                return static_cast<int>(i);
        return -1;
    };
    const int activated = at(owner, WM_ACTIVATE);
    ASSERT_GE(activated, 0);
    EXPECT_EQ(Log()[static_cast<std::size_t>(activated)].wParam, WPARAM(WA_ACTIVE));
    // A missing WM_DESTROY fails here as well, because its -1 is not above an index of at least 0.
    EXPECT_LT(activated, at(owned, WM_DESTROY));

    // An owner that goes too is not activated on its way out.
    const HWND notice = MakeWindow(WS_POPUP | WS_VISIBLE, owner);
    ASSERT_EQ(GetActiveWindow(), notice);
    // The notice is active and its owner would be next in line, but the owner is being destroyed
    // itself, so no WM_ACTIVATE may reach it.
    EXPECT_TRUE(DestroyWindow(owner));
    EXPECT_EQ(at(owner, WM_ACTIVATE), -1);
}

TEST_F(WindowTest, CloseRequestsEndInDestruction) {
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        std::vector<Expected> sequence;
    };
    // The low four bits of a WM_SYSCOMMAND wParam are not part of the command. The 2 added to
    // SC_CLOSE checks that they are masked off before the comparison.
    const std::vector<Case> cases{
        {"WM_CLOSE",
         WM_CLOSE,
         0,
         {{WM_CLOSE, kPosted}, {WM_DESTROY, kSent}, {WM_NCDESTROY, kSent}}},
        {"SC_CLOSE",
         WM_SYSCOMMAND,
         SC_CLOSE | 0x0002,
         {{WM_SYSCOMMAND, kPosted}, {WM_CLOSE, kSent}, {WM_DESTROY, kSent}, {WM_NCDESTROY, kSent}}},
    };
    for (const Case& c : cases) {
        const HWND window = MakeWindow();
        EXPECT_TRUE(PostMessage(window, c.message, c.wParam, 0));
        // Posted messages do nothing until they are pumped. The default handling then sends
        // WM_CLOSE for SC_CLOSE, and destroys the window for WM_CLOSE.
        Pump();
        ExpectSequence(Log(), c.sequence, c.name);
        EXPECT_FALSE(IsWindow(window)) << c.name;
        Log().clear();
    }
    const HWND window = MakeWindow();
    SendMessage(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    EXPECT_TRUE(IsWindow(window)) << "other system commands do nothing";
}

TEST_F(WindowTest, DefaultAnswers) {
    const HWND window = MakeWindow();
    // TRUE lets the change of activation go on; FALSE would hold back a deactivation.
    EXPECT_EQ(DefWindowProc(window, WM_NCACTIVATE, FALSE, 0), TRUE);
    EXPECT_EQ(DefWindowProc(window, WM_QUERYNEWPALETTE, 0, 0), 0);
    EXPECT_EQ(DefWindowProc(window, WM_USER + 5, 1, 2), 0);
    EXPECT_EQ(DefWindowProc(0, WM_CLOSE, 0, 0), 0);
}

TEST_F(WindowTest, FieldsAndSubclassing) {
    const HWND window =
        CreateWindowEx(WS_EX_TOPMOST, kRecorderClass, "", WS_POPUP, 0, 0, 2, 2, 0, 0, 42, nullptr);
    Log().clear();
    EXPECT_EQ(GetWindowWord(window, GWW_HINSTANCE), 42);
    EXPECT_EQ(DWORD(GetWindowLong(window, GWL_STYLE)), WS_POPUP);
    EXPECT_EQ(DWORD(GetWindowLong(window, GWL_EXSTYLE)), WS_EX_TOPMOST);

    // The class has 8 extra bytes: a word at 6 fits, a long at 6 does not.
    EXPECT_EQ(SetWindowWord(window, 6, 0x1234), 0);
    EXPECT_EQ(GetWindowWord(window, 6), 0x1234);
    // The word 0x1234 at offset 6 is the upper half of the long at offset 4, so the old value
    // comes back as 0x12340000.
    EXPECT_EQ(SetWindowLong(window, 4, 0x55667788), 0x12340000);
    // This long would need bytes 6 to 9, two more than there are. Reading it gives 0 and writing
    // it changes nothing; the word at 8 starts just past the end.
    EXPECT_EQ(GetWindowLong(window, 6), 0);
    EXPECT_EQ(SetWindowLong(window, 6, 1), 0);
    EXPECT_EQ(GetWindowWord(window, 8), 0);

    const LONG original = GetWindowLong(window, GWL_WNDPROC);
    EXPECT_EQ(FarProc<WNDPROC>(original), &UserTest::RecordingProc);
    // The refused value must leave the procedure in place, which the next call shows by returning
    // the original one.
    EXPECT_EQ(SetWindowLong(window, GWL_WNDPROC, 12345), 0) << "no procedure has that value";
    EXPECT_EQ(SetWindowLong(window, GWL_WNDPROC, FarProcAddress(OtherProc)), original);
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 7);
    // The message went to OtherProc alone, so the recorder saw none of it.
    EXPECT_TRUE(Log().empty());
    // The subclass hands on to the procedure it replaced.
    CallWindowProc(FarProc<WNDPROC>(original), window, WM_USER, 1, 2);
    ExpectSequence(Log(), {{WM_USER, kSent | kWParam, 1}}, "through the old procedure");
    // Puts the recorder back and returns the procedure it replaced.
    EXPECT_EQ(SubclassWindow(window, &UserTest::RecordingProc), OtherProc);
    EXPECT_EQ(CallWindowProc(nullptr, window, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetWindowLong(0, GWL_STYLE), 0);
}

TEST_F(WindowTest, ChildrenShowAndMoveWithTheirParent) {
    const HWND parent =
        CreateWindowEx(0, kRecorderClass, "", WS_POPUP, 100, 50, 40, 30, 0, 0, 0, nullptr);
    // The child has WS_VISIBLE from the start, but it counts as visible only once its parent is
    // shown as well.
    const HWND child = CreateWindowEx(0, kRecorderClass, "", WS_CHILD | WS_VISIBLE, 5, 6, 10, 10,
                                      parent, HMENU(101), 0, nullptr);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetWindowWord(child, GWW_ID), 101);
    EXPECT_FALSE(IsWindowVisible(child)) << "its parent is hidden";
    EXPECT_EQ(GetActiveWindow(), 0) << "a child is never activated by showing";
    // The result is the earlier state and not success: FALSE for the first call, TRUE for the
    // second.
    EXPECT_FALSE(ShowWindow(parent, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(ShowWindow(parent, SW_SHOW));
    RECT rect;
    // The parent's position is added to the child's: 100 + 5 is 105 and 50 + 6 is 56, and the
    // height of 10 puts the bottom at 66.
    GetWindowRect(child, &rect);
    EXPECT_EQ(rect.left, 105);
    EXPECT_EQ(rect.top, 56);
    EXPECT_EQ(rect.bottom, 66);
    // Dialogs hide controls by giving them no size; nothing of them shows.
    const HWND sizeless = CreateWindowEx(0, kRecorderClass, "", WS_CHILD | WS_VISIBLE, 20, 20, 0, 0,
                                         parent, HMENU(102), 0, nullptr);
    GetWindowRect(sizeless, &rect);
    EXPECT_EQ(rect.right - rect.left, 0);
    EXPECT_EQ(rect.bottom - rect.top, 0);
    // The point is the exact corner of the window without size, 100 + 20 and 50 + 20.
    EXPECT_NE(WindowFromPoint(POINT{120, 70}), sizeless);
    DestroyWindow(sizeless);
    // The child takes the focus so that disabling it has a focus to take away; the log is cleared
    // so that only this is compared.
    SetFocus(child);
    Log().clear();
    // The result says whether the window was disabled before the call, hence FALSE, then TRUE,
    // then TRUE again.
    EXPECT_FALSE(EnableWindow(child, FALSE));
    EXPECT_TRUE(EnableWindow(child, FALSE));
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_EQ(GetFocus(), 0) << "a disabled window keeps no focus";
    EXPECT_TRUE(EnableWindow(child, TRUE));
    // The focus goes before the window is told that it is disabled. Three calls give two WM_ENABLE
    // messages, because disabling it a second time changes nothing.
    ExpectSequence(LogOf(child),
                   {{WM_KILLFOCUS, kSent},
                    {WM_ENABLE, kSent | kWParam, FALSE},
                    {WM_ENABLE, kSent | kWParam, TRUE}},
                   "enabling");
}

TEST_F(WindowTest, AWindowEndedWithAContextOutKeepsItsBackingUntilTheContextReturns) {
    // Counted before the window exists, so the one bitmap more after its destruction is the
    // backing that the context still holds.
    const std::size_t bitmaps_before = LiveHandleCount(HandleKind::Bitmap);
    const HWND window = MakeWindow();
    const HDC dc = GetDC(window);
    ASSERT_NE(dc, 0);
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(LiveHandleCount(HandleKind::Bitmap), bitmaps_before + 1);
    // The release has to work with the handle of a window that is gone, since it is what frees the
    // backing.
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(LiveHandleCount(HandleKind::Bitmap), bitmaps_before);
}

TEST_F(WindowTest, TheWindowAtAPointIsTheTopmostNewestAndDeepest) {
    // On the screen older covers 0 to 99 both ways, topmost 50 to 149, newer 20 to 119, and the
    // child 30 to 49 inside newer.
    const HWND older = CreateWindowEx(0, kRecorderClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                      0, 0, 0, nullptr);
    const HWND topmost = CreateWindowEx(WS_EX_TOPMOST, kRecorderClass, "", WS_POPUP | WS_VISIBLE,
                                        50, 50, 100, 100, 0, 0, 0, nullptr);
    const HWND newer = CreateWindowEx(0, kRecorderClass, "", WS_POPUP | WS_VISIBLE, 20, 20, 100,
                                      100, 0, 0, 0, nullptr);
    const HWND child = CreateWindowEx(0, kRecorderClass, "", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20,
                                      newer, 0, 0, nullptr);
    // Newest of all and covering the others, this window would be found at nearly every point if
    // the search did not skip hidden ones.
    const HWND hidden =
        CreateWindowEx(0, kRecorderClass, "", WS_POPUP, 0, 0, 200, 200, 0, 0, 0, nullptr);
    ASSERT_NE(hidden, 0);
    // At (60, 60) three shown windows overlap and topmost wins, although newer was made after it.
    // At (25, 25) newer lies over older. (119, 30) is in the last column of newer, and (150, 150)
    // is just past the corner of topmost.
    const struct {
        POINT at;
        HWND expected;
    } cases[] = {
        {{5, 5}, older},       {{25, 25}, newer}, {{35, 35}, child},  {{60, 60}, topmost},
        {{149, 149}, topmost}, {{150, 150}, 0},   {{119, 30}, newer}, {{-1, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowFromPoint(c.at), c.expected) << c.at.x << ", " << c.at.y;
}

}  // namespace
}  // namespace win16::user::testing
