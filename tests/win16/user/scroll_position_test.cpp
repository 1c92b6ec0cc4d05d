/*
 * Drives the scroll calls on real windows and reads the result back through the getters. A window
 * keeps a separate range and position for SB_CTL, SB_HORZ and SB_VERT, and a position is held
 * inside its range whichever of the two is set last. The tests also fix when a change invalidates
 * the window and that the values end with the window.
 */
#include "win16/user/scroll_position.h"

#include <gtest/gtest.h>

#include "tests/win16/user/message_recorder.h"

namespace win16::user::testing {
namespace {

class ScrollPositionTest : public UserTest {};

TEST_F(ScrollPositionTest, PositionsAreClampedToTheRangeAndKeptPerBar) {
    const HWND window = MakeWindow();
    ASSERT_TRUE(SetScrollRange(window, SB_CTL, 0, 8, FALSE));
    // Each row starts from the position the row before it left, so the order matters. Setting 9
    // stores 8, the next row gets that 8 back as the old position, and its -1 is stored as 0.
    const struct {
        int set;
        int want_before;
        int want;
    } steps[] = {
        {3, 0, 3}, {9, 3, 8}, {-1, 8, 0}, {8, 0, 8}, {4, 8, 4},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(SetScrollPos(window, SB_CTL, step.set, FALSE), step.want_before) << step.set;
        EXPECT_EQ(GetScrollPos(window, SB_CTL), step.want) << step.set;
    }
    // A narrower range pulls the position in; the other bars are untouched.
    ASSERT_TRUE(SetScrollRange(window, SB_CTL, -5, 2, FALSE));
    EXPECT_EQ(GetScrollPos(window, SB_CTL), 2);
    int minimum = 1, maximum = 1;
    EXPECT_TRUE(GetScrollRange(window, SB_CTL, &minimum, &maximum));
    EXPECT_EQ(minimum, -5);
    EXPECT_EQ(maximum, 2);
    // The variables still hold -5 and 2, so the zeros must come from this call: a bar without a
    // range of its own is read successfully as 0..0.
    EXPECT_TRUE(GetScrollRange(window, SB_HORZ, &minimum, &maximum));
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 0);
    EXPECT_EQ(SetScrollPos(window, SB_VERT, 5, FALSE), 0) << "a bar never set is 0..0";
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 0);
}

TEST_F(ScrollPositionTest, BadRangesWindowsAndBarsChangeNothing) {
    const HWND window = MakeWindow();
    ASSERT_TRUE(SetScrollRange(window, SB_CTL, 0, 8, FALSE));
    SetScrollPos(window, SB_CTL, 6, FALSE);
    // Both ends of -20000..20000 fit a signed word, but the distance of 40000 between them does
    // not.
    const struct {
        HWND window;
        int bar;
        int minimum;
        int maximum;
    } refused[] = {
        {window, SB_CTL, 5, 4},           // minimum above maximum
        {window, SB_CTL, -20000, 20000},  // wider than a signed word
        {window, SB_CTL, 0, 40000},       // beyond a signed word
        {window, 3, 0, 8},                // SB_BOTH is no single bar
        {window, -1, 0, 8},
        {0, SB_CTL, 0, 8},
        {HWND(0x7777), SB_CTL, 0, 8},
    };
    for (const auto& bad : refused) {
        EXPECT_FALSE(SetScrollRange(bad.window, bad.bar, bad.minimum, bad.maximum, TRUE))
            << bad.bar << " " << bad.minimum << ".." << bad.maximum;
    }
    EXPECT_EQ(SetScrollPos(window, 3, 1, TRUE), 0);
    EXPECT_EQ(SetScrollPos(0, SB_CTL, 1, TRUE), 0);
    EXPECT_EQ(GetScrollPos(HWND(0x7777), SB_CTL), 0);
    // A failed read still writes both outputs, so the ones must turn into zeros.
    int minimum = 1, maximum = 1;
    EXPECT_FALSE(GetScrollRange(0, SB_CTL, &minimum, &maximum));
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 0);
    EXPECT_EQ(GetScrollPos(window, SB_CTL), 6);
    EXPECT_TRUE(GetScrollRange(window, SB_CTL, &minimum, &maximum));
    EXPECT_EQ(maximum, 8);
}

TEST_F(ScrollPositionTest, ARedrawnControlIsInvalidatedOnlyWhenItsPositionMoves) {
    const HWND window = MakeWindow(WS_POPUP | WS_VISIBLE);
    // Empties the update region, so that what is found in it later comes from the scroll calls.
    ValidateRect(window, nullptr);
    RECT update;
    SetScrollRange(window, SB_CTL, 0, 8, FALSE);
    SetScrollPos(window, SB_CTL, 0, TRUE);
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE)) << "no move, no redraw";
    // Setting 0 in the 0..0 range of SB_HORZ moves nothing, and the move of SB_CTL to 3 asks for
    // no redraw.
    SetScrollPos(window, SB_HORZ, 0, TRUE);
    SetScrollPos(window, SB_CTL, 3, FALSE);
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
    SetScrollPos(window, SB_CTL, 4, TRUE);
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
    ValidateRect(window, nullptr);
    // The narrower range pulls the position from 4 to 2, which counts as a move too.
    SetScrollRange(window, SB_CTL, 0, 2, TRUE);
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
}

TEST_F(ScrollPositionTest, AWindowThatEndsTakesItsPositionsWithIt) {
    // Handles come round again: the window that gets this one must not find
    // the old window's bar.
    const HWND old = MakeWindow();
    SetScrollRange(old, SB_CTL, 0, 8, FALSE);
    SetScrollPos(old, SB_CTL, 5, FALSE);
    DestroyWindow(old);
    HWND window = 0;
    // Makes and destroys windows until the old handle value is given out again. The limit ends the
    // loop if it never returns, and the assertion after the loop then fails.
    for (int i = 0; i < 140000 && window != old; ++i) {
        DestroyWindow(window);
        window = CreateWindowEx(0, kRecorderClass, "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
        ASSERT_NE(window, 0);
    }
    ASSERT_EQ(window, old);
    EXPECT_EQ(GetScrollPos(window, SB_CTL), 0);
    int minimum = 1, maximum = 1;
    EXPECT_TRUE(GetScrollRange(window, SB_CTL, &minimum, &maximum));
    EXPECT_EQ(maximum, 0);
}

}  // namespace
}  // namespace win16::user::testing
