/*
 * Sends messages to a window whose procedure passes them through SaverBaseProc, and checks which
 * of them lead to the unlock check, to a posted WM_CLOSE or to nothing. RecordingProc logs each
 * message with its answer, while TestCheck takes the place of the real unlock check and does what
 * the test has set in answer and during_check. The procedure keeps its state in the global
 * SaverInput, so the fixture clears it before and after a test, and tests that loop over cases
 * clear it again for each case. A close is only posted, so the window lives on until a test pumps
 * the queue or destroys it.
 */
#include "host/saver_base_proc.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "host/check_unlock.h"
#include "settings/program.h"
#include "settings/settings.h"
#include "tests/support/message_recorder.h"
#include "tests/support/settings_fixture.h"
#include "win16/kernel/tick_count.h"
#include "win16/user/user.h"

namespace {

constexpr char kClassName[] = "SaverBaseTestClass";
constexpr int kWidth = 320;
constexpr int kHeight = 200;

using test::Expected;
using test::ExpectSequence;
using test::kOptional;
using test::kPosted;
using test::kResult;
using test::kSent;

// The messages the procedure saw, with what the base handling answered.
test::MessageRecorder recorder;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return recorder.Through(SaverBaseProc, window, message, wParam, lParam);
}

// The unlock check: counts its calls, runs what the test gives it while it is
// "open" (as a modal prompt would hand out input), and answers as told.
int checks = 0;
// Nonzero lets the saver close, so WM_CLOSE is posted; 0 refuses and the window stays.
int answer = 1;
// Runs nested inside the SendMessage that caused the check. It may hold references to a test's
// locals, so it must not be called once those are gone.
std::function<void()> during_check;

// Counts before it runs during_check. Input sent from there that reached the check again would
// raise the count past 1, and would recurse.
int TestCheck(HWND /*window*/) {
    ++checks;
    if (during_check)
        during_check();
    return answer;
}

// Tells which way the input method was switched.
class ImeWatch : public win16::user::IdleEventSource {
public:
    using IdleEventSource::IdleEventSource;
    void ImeEnabled(bool enabled) override { switches.push_back(enabled); }
    std::vector<bool> switches;
};

class SaverBaseTest : public test::SettingsTest {
protected:
    SaverBaseTest() : clock_(1000), source_(&clock_) {
        // Set before the window is made: the last test expects the switching off of the input
        // method, which comes with the window, to be in source_.switches already.
        win16::user::SetEventSource(&source_);
        win16::user::ResetMessageQueue();
        win16::user::ResetInputState();
        // The cursor is held inside this size, which the edge cases of the nudge test depend on.
        win16::SetScreenSize(kWidth, kHeight);
        SaverInput = {};
        PasswordOn = 0;
        checks = 0;
        answer = 1;
        during_check = nullptr;
        SaverUnlockCheck = TestCheck;
        WNDCLASS base_class{};
        base_class.lpfnWndProc = RecordingProc;
        base_class.lpszClassName = kClassName;
        // Registering a name twice gives 0, so this also fails if an earlier test left the class
        // behind.
        EXPECT_NE(RegisterClass(&base_class), 0u);
        window_ = CreateWindowEx(WS_EX_TOPMOST, kClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                 kHeight, 0, 0, ProgramInstance, nullptr);
        EXPECT_NE(window_, 0);
        SaverWindow = window_;
        // Creating the window already sent messages through RecordingProc; dropping them lets a
        // test's log begin with its own.
        recorder.Clear();
    }

    ~SaverBaseTest() override {
        // Some tests have destroyed the window by now. If it still exists it must go before its
        // class, which cannot be unregistered while a window uses it.
        if (IsWindow(window_))
            DestroyWindow(window_);
        UnregisterClass(kClassName, 0);
        SaverUnlockCheck = CheckUnlock;
        SaverWindow = 0;
        SaverInput = {};
        PasswordOn = 0;
        win16::user::ResetMessageQueue();
        win16::user::ResetInputState();
        // Comes after DestroyWindow, which switches the input method through source_, and before
        // source_ itself is destroyed.
        win16::user::SetEventSource(nullptr);
    }

    // Moves the cursor and gives the message the same coordinates, so the two agree whichever the
    // procedure reads.
    LRESULT MoveTo(int x, int y) {
        win16::user::SetCursorPosFromInput(x, y);
        return SendMessage(window_, WM_MOUSEMOVE, 0, MAKELONG(WORD(x), WORD(y)));
    }

    // Whether WM_CLOSE waits in the queue; takes it.
    bool ClosePosted() {
        MSG message{};
        // The filter leaves other messages queued. Since the close is removed and not dispatched,
        // the window survives and a loop can go on to its next case.
        return PeekMessage(&message, window_, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
    }

    // Declared before source_, which keeps its address: members are built in this order and
    // destroyed in reverse.
    win16::ManualClock clock_;
    ImeWatch source_;
    HWND window_ = 0;
};

// The distance is the sum of both axes, not the longer one or the straight line: (2, 1) gives 3
// and stays, (-2, 2) gives 4 and closes though neither axis passes 3.
TEST_F(SaverBaseTest, MovementsOfMoreThanThreePixelsClose) {
    const struct {
        int dx, dy;
        bool closes;
    } cases[] = {
        {0, 0, false}, {3, 0, false}, {2, 1, false}, {0, -3, false}, {-1, 2, false},
        {4, 0, true},  {3, 1, true},  {-2, 2, true}, {0, -4, true},  {-40, 30, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
        // Drops the reference and the decision to close. After a case that closed, the next one
        // would otherwise be swallowed without a check.
        SaverInput = {};
        checks = 0;
        // The first movement only records where the cursor is.
        MoveTo(100, 100);
        EXPECT_EQ(checks, 0);
        MoveTo(100 + c.dx, 100 + c.dy);
        EXPECT_EQ(checks, c.closes ? 1 : 0);
        EXPECT_EQ(ClosePosted(), c.closes);
    }
}

TEST_F(SaverBaseTest, TheReferenceStaysTheFirstPosition) {
    answer = 0;
    MoveTo(50, 50);
    for (int x = 51; x <= 53; ++x)
        MoveTo(x, 50);
    EXPECT_EQ(checks, 0);
    // Four from the first position, though only one from the last.
    MoveTo(54, 50);
    EXPECT_EQ(checks, 1);
}

TEST_F(SaverBaseTest, AMovementThatDidNotUnlockTakesANewReference) {
    answer = 0;
    MoveTo(50, 50);
    MoveTo(60, 50);
    EXPECT_EQ(checks, 1);
    // After a refusal the focus is back on the saver window, so the next key reaches it.
    EXPECT_EQ(GetFocus(), window_);
    EXPECT_FALSE(ClosePosted());
    MoveTo(60, 50);  // records the new reference
    // 2 + 1 = 3 from the new reference (60, 50), so nothing is asked; from the old (50, 50) it
    // would be 13.
    MoveTo(62, 51);
    EXPECT_EQ(checks, 1);
    MoveTo(64, 50);
    EXPECT_EQ(checks, 2);
}

TEST_F(SaverBaseTest, AKeyThatDidNotUnlockKeepsTheReference) {
    answer = 0;
    MoveTo(50, 50);
    SendMessage(window_, WM_KEYDOWN, VK_SPACE, 0);
    SendMessage(window_, WM_LBUTTONDOWN, 0, 0);  // the nudge moves the cursor 1 across, 1 up
    EXPECT_EQ(checks, 2);
    // Measured from (50, 50), not recorded anew.
    MoveTo(52, 52);
    // Had the key or the click dropped the reference, as a refused movement does, this move would
    // only have recorded a new one and the count would still be 2.
    EXPECT_EQ(checks, 3);
}

TEST_F(SaverBaseTest, LosingActivationIsAMovementTest) {
    win16::user::SetCursorPosFromInput(20, 20);
    SendMessage(window_, WM_ACTIVATE, WA_ACTIVE, 0);
    SendMessage(window_, WM_ACTIVATEAPP, TRUE, 0);
    // Gaining activation neither tests nor records a position.
    EXPECT_EQ(SaverInput.MoveReferenceSet, 0);
    // Before any movement it only records the reference.
    SendMessage(window_, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(SaverInput.MoveReferenceSet, 1);
    EXPECT_EQ(checks, 0);
    SendMessage(window_, WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_EQ(checks, 0);
    // 4 across from the recorded (20, 20). No WM_MOUSEMOVE is sent and lParam is 0, so the
    // position must come from the cursor itself.
    win16::user::SetCursorPosFromInput(24, 20);
    SendMessage(window_, WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(ClosePosted());
}

TEST_F(SaverBaseTest, AKeyClosesThroughTheQueue) {
    SendMessage(window_, WM_SYSKEYDOWN, VK_MENU, 0);
    // Starts at 1 so that the 0 expected below can only have been written by Pump.
    WPARAM exit_code = 1;
    EXPECT_TRUE(recorder.Pump(&exit_code));
    ExpectSequence(recorder.Log(),
                   {{WM_SYSKEYDOWN, kSent | kResult},
                    {WM_SETCURSOR, kOptional},
                    {WM_CLOSE, kPosted | kResult},
                    {WM_DESTROY, kSent | kResult},
                    {WM_NCDESTROY, kSent | kResult}},
                   "a key");
    EXPECT_EQ(exit_code, 0);
    EXPECT_FALSE(IsWindow(window_));
}

TEST_F(SaverBaseTest, InputDuringTheCheckIsSwallowed) {
    std::vector<LRESULT> results;
    during_check = [&] {
        results.push_back(SendMessage(window_, WM_KEYDOWN, 'A', 0));
        results.push_back(SendMessage(window_, WM_RBUTTONDOWN, 0, 0));
        // 290 + 180 = 470 from the reference (10, 10), far past the limit, yet it must be ignored
        // while the check is open.
        win16::user::SetCursorPosFromInput(300, 190);
        results.push_back(SendMessage(window_, WM_MOUSEMOVE, 0, 0));
        // The prompt may take the activation while the check runs.
        results.push_back(SendMessage(window_, WM_NCACTIVATE, FALSE, 0));
    };
    answer = 0;
    MoveTo(10, 10);
    SendMessage(window_, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(checks, 1);
    // WM_NCACTIVATE with FALSE is answered TRUE here, which lets the prompt become active; outside
    // a check the same message gets 0.
    EXPECT_EQ(results, (std::vector<LRESULT>{0, 0, 0, TRUE}));
    // The refusal clears the flag; left set, it would make the saver ignore the next key.
    EXPECT_EQ(SaverInput.CloseInProgress, 0);

    // Once the close is decided, input gives 0 and asks nothing more.
    during_check = nullptr;
    answer = 1;
    SendMessage(window_, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(checks, 2);
    recorder.Clear();
    SendMessage(window_, WM_KEYDOWN, VK_SPACE, 0);
    SendMessage(window_, WM_MBUTTONDOWN, 0, 0);
    SendMessage(window_, WM_MOUSEWHEEL, WORD(-WHEEL_DELTA), 0);
    EXPECT_EQ(checks, 2);
    ExpectSequence(recorder.Log(),
                   {{WM_KEYDOWN, kResult}, {WM_MBUTTONDOWN, kResult}, {WM_MOUSEWHEEL, kResult}},
                   "after the close is decided");
}

TEST_F(SaverBaseTest, RefusesWhatWouldCloseOrDeactivateIt) {
    EXPECT_EQ(SendMessage(window_, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
    EXPECT_EQ(SendMessage(window_, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    // Answering 0 to a FALSE WM_NCACTIVATE refuses the deactivation; TRUE passes through on the
    // next line.
    EXPECT_EQ(SendMessage(window_, WM_NCACTIVATE, FALSE, 0), 0);
    EXPECT_EQ(SendMessage(window_, WM_NCACTIVATE, TRUE, 0), TRUE);
    EXPECT_TRUE(IsWindow(window_));
    EXPECT_FALSE(ClosePosted());
    ExpectSequence(recorder.Log(),
                   {{WM_SYSCOMMAND, kResult},
                    {WM_SYSCOMMAND, kResult},
                    {WM_NCACTIVATE, kResult},
                    {WM_NCACTIVATE, kResult, 0, 0, TRUE},
                    {WM_SETCURSOR, kOptional}},
                   "refused");
    EXPECT_EQ(checks, 0);
}

TEST_F(SaverBaseTest, EveryButtonAndTheWheelClose) {
    const struct {
        UINT message;
        // For the X buttons the second byte names the button: 0x20 | 1 << 8 is 0x120. The wheel
        // delta is cut to 16 bits, so -120 becomes 0xFF88.
        WPARAM wParam;
        bool nudges;
    } cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, true},
        {WM_RBUTTONDOWN, MK_RBUTTON, true},
        {WM_MBUTTONDOWN, MK_MBUTTON, true},
        {WM_XBUTTONDOWN, WPARAM(MK_XBUTTON1 | XBUTTON1 << 8), true},
        {WM_XBUTTONDOWN, WPARAM(MK_XBUTTON2 | XBUTTON2 << 8), true},
        {WM_MOUSEWHEEL, WORD(-WHEEL_DELTA), false},
        {WM_MOUSEWHEEL, WHEEL_DELTA, false},
        {WM_MOUSEHWHEEL, WHEEL_DELTA, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.message << " " << c.wParam);
        SaverInput = {};
        checks = 0;
        win16::user::SetCursorPosFromInput(40, 40);
        SendMessage(window_, c.message, c.wParam, MAKELONG(40, 40));
        EXPECT_EQ(checks, 1);
        EXPECT_TRUE(ClosePosted());
        POINT at{};
        GetCursorPos(&at);
        // Compares with the flag, so a wheel that moved the cursor fails just as a button that did
        // not.
        EXPECT_EQ(at.x != 40 || at.y != 40, c.nudges);
    }
}

// The nudge is 1 right and 1 up, each held at the screen's edge. At (319, 50) the right is held
// but the move up still counts, giving (319, 49); the corner (319, 199) ends at (318, 198).
TEST_F(SaverBaseTest, AClickNudgesTheCursor) {
    const struct {
        int x, y;
        int expected_x, expected_y;
    } cases[] = {
        {10, 10, 11, 9},
        {0, 0, 1, 0},  // the move up is held at the top
        // Refused both ways at the lower right corner: it goes left instead.
        {kWidth - 1, kHeight - 1, kWidth - 2, kHeight - 2},
        {kWidth - 1, 50, kWidth - 1, 49},
        {50, kHeight - 1, 51, kHeight - 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        SaverInput = {};
        win16::user::SetCursorPosFromInput(c.x, c.y);
        SendMessage(window_, WM_LBUTTONDOWN, 0, 0);
        POINT at{};
        GetCursorPos(&at);
        EXPECT_EQ(at.x, c.expected_x);
        EXPECT_EQ(at.y, c.expected_y);
        // Called only to take the posted close out of the queue before the next case.
        ClosePosted();
    }
}

TEST_F(SaverBaseTest, HidesTheCursorAndSwitchesTheInputMethodOffForItsLife) {
    // SetCursor returns the cursor it replaces. With the arrow set first, the 0 expected below
    // shows that WM_SETCURSOR took it away.
    SetCursor(LoadCursor(0, IDC_ARROW));
    SendMessage(window_, WM_SETCURSOR, window_, MAKELONG(1, WORD(WM_MOUSEMOVE)));
    EXPECT_EQ(SetCursor(0), 0);
    EXPECT_EQ(source_.switches, (std::vector<bool>{false}));
    DestroyWindow(window_);
    EXPECT_EQ(source_.switches, (std::vector<bool>{false, true}));

    // Left off when it was off before.
    source_.switches.clear();
    // WINNLSEnableIME returns the state before the call, so the last line reads whether the second
    // window's end wrongly switched the input method back on.
    WINNLSEnableIME(0, FALSE);
    const HWND second = CreateWindow(kClassName, "", WS_POPUP, 0, 0, 8, 8, 0, 0, 0, nullptr);
    DestroyWindow(second);
    EXPECT_EQ(WINNLSEnableIME(0, FALSE), FALSE);
}

}  // namespace
