/*
 * Covers the pointer position, the cursor shape, focus, activation and the input method state. The
 * tests call the API and compare its return values, which often give the previous state, with two
 * records: source_.events holds what the event source was told, and the message log holds what the
 * recording windows received. The fixture resets the state for each test, so the first value
 * returned is the starting state. Logs and events are cleared midway where only the next step
 * matters.
 */
#include <gtest/gtest.h>

#include "tests/win16/user/message_recorder.h"

namespace win16::user::testing {
namespace {

class InputStateTest : public UserTest {};

TEST_F(InputStateTest, CursorPositionIsClampedToTheScreen) {
    SetScreenSize(640, 480);
    // Valid positions run from 0 to 639 across and from 0 to 479 down, and the two axes are
    // clamped separately: (5000, -3) becomes (639, 0).
    const struct {
        int x, y, want_x, want_y;
    } cases[] = {
        {10, 20, 10, 20},   {639, 479, 639, 479}, {640, 480, 639, 479},
        {5000, -3, 639, 0}, {-1, -1, 0, 0},       {700, 100, 639, 100},
    };
    for (const auto& c : cases) {
        SetCursorPos(c.x, c.y);
        POINT point{};
        GetCursorPos(&point);
        EXPECT_EQ(point.x, c.want_x) << c.x << "," << c.y;
        EXPECT_EQ(point.y, c.want_y) << c.x << "," << c.y;
        // The event packs the position as x * 10000 + y, so (639, 479) reads "moved 6390479". The
        // source must hear the clamped position, not the one asked for.
        EXPECT_EQ(source_.events.back(), "moved " + std::to_string(c.want_x * 10000 + c.want_y));
    }
    // The saver's nudge at the lower right corner: one step out and back
    // lands one pixel in, not where it started.
    SetCursorPos(639, 479);
    POINT point;
    GetCursorPos(&point);
    // This asks for (640, 480), which is clamped back to (639, 479), so the step back ends at
    // (638, 478).
    SetCursorPos(point.x + 1, point.y + 1);
    GetCursorPos(&point);
    SetCursorPos(point.x - 1, point.y - 1);
    GetCursorPos(&point);
    EXPECT_EQ(point.x, 638);
    EXPECT_EQ(point.y, 478);
    // What the platform reports is taken as it is, and not told back.
    source_.events.clear();
    SetCursorPosFromInput(12, 13);
    GetCursorPos(&point);
    EXPECT_EQ(point.x, 12);
    EXPECT_TRUE(source_.events.empty());
}

TEST_F(InputStateTest, CursorShapesAndHiding) {
    const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    ASSERT_NE(arrow, 0);
    EXPECT_EQ(LoadCursor(0, IDC_ARROW), arrow);
    EXPECT_EQ(StandardCursorId(arrow), IDC_ARROW_ID);
    // A number that is no standard cursor and a cursor given by name both yield 0.
    EXPECT_EQ(LoadCursor(0, MAKEINTRESOURCE(1)), 0);
    EXPECT_EQ(LoadCursor(0, "arrow"), 0);
    // The screen starts with the arrow, so hiding it at once is a change.
    EXPECT_EQ(SetCursor(0), arrow);
    EXPECT_EQ(SetCursor(arrow), 0);
    EXPECT_EQ(SetCursor(0), arrow);
    EXPECT_EQ(SetCursor(MakeWindow()), 0) << "a window is no cursor";
    // ShowCursor returns a display count that starts at 0: hiding takes it to -1 and showing
    // brings it back to 0.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    // The refused window handle adds no event. ShowCursor reports the shape in force, which is
    // still 0, so hiding reads "no cursor 0" and showing reads "cursor 0".
    const std::vector<std::string> expected{"cursor 0", "cursor " + std::to_string(arrow),
                                            "cursor 0", "no cursor 0", "cursor 0"};
    std::vector<std::string> cursor_events;
    for (const std::string& event : source_.events) {
        // MakeWindow puts window events into the same list, so they are sifted out here. The
        // search finds "no cursor" as well as "cursor".
        if (event.find("cursor") != std::string::npos)
            cursor_events.push_back(event);
    }
    EXPECT_EQ(cursor_events, expected);
}

TEST_F(InputStateTest, FocusMovesWithKillAndSetFocus) {
    const HWND top = MakeWindow();
    const HWND first = MakeWindow(WS_CHILD | WS_VISIBLE, top);
    const HWND second = MakeWindow(WS_CHILD | WS_VISIBLE, top);
    EXPECT_EQ(SetFocus(first), 0);
    EXPECT_EQ(GetActiveWindow(), top) << "taking the focus activates the top window";
    Log().clear();
    EXPECT_EQ(SetFocus(second), first);
    EXPECT_EQ(GetFocus(), second);
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].hwnd, first);
    EXPECT_EQ(Log()[0].message, WM_KILLFOCUS);
    // The wParam names the other window of the pair: the one gaining the focus in WM_KILLFOCUS and
    // the one losing it in WM_SETFOCUS.
    EXPECT_EQ(Log()[0].wParam, second);
    EXPECT_EQ(Log()[1].hwnd, second);
    EXPECT_EQ(Log()[1].message, WM_SETFOCUS);
    EXPECT_EQ(Log()[1].wParam, first);
    // No window has this handle, so the call returns 0 and the focus stays where it was.
    EXPECT_EQ(SetFocus(999), 0);
    EXPECT_EQ(GetFocus(), second);
    DestroyWindow(second);
    // When the focus window is destroyed the focus becomes empty; it does not pass to the sibling
    // or the parent.
    EXPECT_EQ(GetFocus(), 0);
}

TEST_F(InputStateTest, ActivationMovesBetweenWindowsAndLeavesTheProgram) {
    const HWND first = MakeWindow();
    const HWND second = MakeWindow();
    SetActiveWindow(first);
    Log().clear();
    EXPECT_EQ(SetActiveWindow(second), first);
    // The log is split by window, so the order is checked within each window but not between the
    // two.
    ExpectSequence(LogOf(first),
                   {{WM_NCACTIVATE, kSent | kWParam, FALSE},
                    {WM_ACTIVATE, kSent | kWParam, WA_INACTIVE},
                    {WM_KILLFOCUS, kSent}},
                   "losing");
    ExpectSequence(LogOf(second),
                   {{WM_NCACTIVATE, kSent | kWParam, TRUE},
                    {WM_ACTIVATE, kSent | kWParam, WA_ACTIVE},
                    {WM_SETFOCUS, kSent}},
                   "gaining");
    Log().clear();
    EXPECT_EQ(SetActiveWindow(0), second);
    // Activating no window also sends WM_ACTIVATEAPP with FALSE, which the move between two
    // windows of the program did not. It comes after the deactivation and before the focus is
    // lost.
    ExpectSequence(Log(),
                   {{WM_NCACTIVATE, kSent | kWParam, FALSE},
                    {WM_ACTIVATE, kSent | kWParam, WA_INACTIVE},
                    {WM_ACTIVATEAPP, kSent | kWParam, FALSE},
                    {WM_KILLFOCUS, kSent}},
                   "leaving the program");
    EXPECT_EQ(GetFocus(), 0);
}

TEST_F(InputStateTest, InputMethodReportsItsPreviousState) {
    // The calls return the state before them, so the first TRUE shows that the input method starts
    // enabled. Asking for the state already in force tells the source nothing, so four calls leave
    // just one "ime off 0" and one "ime on 0".
    EXPECT_TRUE(WINNLSEnableIME(0, FALSE));
    EXPECT_FALSE(WINNLSEnableIME(0, FALSE));
    EXPECT_FALSE(WINNLSEnableIME(0, TRUE));
    EXPECT_TRUE(WINNLSEnableIME(0, TRUE));
    MessageBeep(MB_ICONHAND);
    EXPECT_EQ(source_.events, (std::vector<std::string>{"ime off 0", "ime on 0", "beep 16"}));
}

}  // namespace
}  // namespace win16::user::testing
