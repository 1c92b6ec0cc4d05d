/*
 * Checks moving, sizing and hit testing on a popup with one child, both placed anew before each
 * test. Child positions are relative to the parent, so screen positions come from adding up the
 * chain, and the searches by point use the same sums. Size and move messages are sent only for
 * what really changed.
 */
#include "win16/user/window_position.h"

#include "tests/win16/user/message_recorder.h"

namespace win16::user::testing {
namespace {

class WindowPositionTest : public UserTest {
protected:
    // A popup at (100, 50) of 200 x 100 with a child at (10, 20) of 50 x 40.
    void SetUp() override {
        // MakeWindow is given a size but no position, so MoveWindow puts the window in place. The
        // log is cleared at the end, so the tests see only their own messages.
        top_ = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 200, 100);
        MoveWindow(top_, 100, 50, 200, 100, FALSE);
        child_ = MakeWindow(WS_CHILD | WS_VISIBLE, top_, 50, 40);
        MoveWindow(child_, 10, 20, 50, 40, FALSE);
        Log().clear();
    }

    HWND top_ = 0;
    HWND child_ = 0;
};

TEST_F(WindowPositionTest, MovingAndSizingSendWhatChanged) {
    ASSERT_TRUE(MoveWindow(child_, 12, 22, 60, 30, TRUE));
    ExpectSequence(LogOf(child_), {{WM_SIZE, kSent}, {WM_MOVE, kSent}}, "move and size");
    EXPECT_EQ(LogOf(child_)[0].lParam, MAKELONG(60, 30));
    EXPECT_EQ(LogOf(child_)[1].lParam, MAKELONG(12, 22));
    RECT client;
    GetClientRect(child_, &client);
    EXPECT_EQ(client.right, 60);
    EXPECT_EQ(client.bottom, 30);

    Log().clear();
    // The child stands at (12, 22), so (0, 0) is a real move, while SWP_NOSIZE makes the zero size
    // count for nothing.
    ASSERT_TRUE(SetWindowPos(child_, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    ExpectSequence(LogOf(child_), {{WM_MOVE, kSent}}, "move only");
    Log().clear();
    ASSERT_TRUE(SetWindowPos(child_, 0, 5, 5, 8, 9, SWP_NOMOVE | SWP_NOZORDER));
    ExpectSequence(LogOf(child_), {{WM_SIZE, kSent}}, "size only");
    Log().clear();
    // The child is already at (0, 0) with a size of 8 x 9 after the two calls above.
    ASSERT_TRUE(SetWindowPos(child_, 0, 0, 0, 8, 9, SWP_NOZORDER));
    EXPECT_TRUE(LogOf(child_).empty()) << "nothing changed, nothing sent";
    EXPECT_FALSE(MoveWindow(0, 0, 0, 1, 1, FALSE));
}

TEST_F(WindowPositionTest, PointsConvertThroughEveryParent) {
    POINT point{0, 0};
    // The child's offset and the popup's add up: 10 + 100 is 110 and 20 + 50 is 70. Going back
    // through the popup takes off only its own 100 and 50.
    ClientToScreen(child_, &point);
    EXPECT_EQ(point.x, 110);
    EXPECT_EQ(point.y, 70);
    ScreenToClient(top_, &point);
    EXPECT_EQ(point.x, 10);
    EXPECT_EQ(point.y, 20);
    RECT rect;
    GetWindowRect(child_, &rect);
    EXPECT_EQ(rect.left, 110);
    EXPECT_EQ(rect.bottom, 110);
}

TEST_F(WindowPositionTest, WindowFromPointFindsTheDeepestShownEnabledWindow) {
    const HWND inner = MakeWindow(WS_CHILD | WS_VISIBLE, child_, 10, 10);
    struct Case {
        POINT point;
        HWND expected;
    };
    // Right and bottom edges lie outside a window. The popup covers x 100 to 299 and y 50 to 149,
    // and the inner child x 110 to 119, so 120 already belongs to its parent.
    const Case cases[] = {
        {{110, 70}, inner},   // the inner child's corner
        {{120, 70}, child_},  // just right of the inner child
        {{109, 70}, top_},    // just left of the child
        {{299, 149}, top_},   // the popup's last pixel
        {{300, 149}, 0},      // outside every window
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowFromPoint(c.point), c.expected) << c.point.x << "," << c.point.y;

    // The inner child also lies under this point and is still enabled itself, so the search must
    // pass over a disabled window together with everything inside it. The same goes for a hidden
    // one.
    EnableWindow(child_, FALSE);
    EXPECT_EQ(WindowFromPoint({110, 70}), top_) << "a disabled child's parent takes the point";
    EnableWindow(child_, TRUE);
    ShowWindow(child_, SW_HIDE);
    EXPECT_EQ(WindowFromPoint({110, 70}), top_) << "a hidden child is not found";
}

}  // namespace
}  // namespace win16::user::testing
