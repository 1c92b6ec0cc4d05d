/*
 * Checks which window a mouse message is routed to and that its point is turned into that window's
 * client coordinates. Without a capture the enabled child under the point gets it, or else the top
 * window; with one, the holder gets it wherever the point lies.
 */
#include "win16/user/capture.h"

#include "tests/win16/user/message_recorder.h"

namespace win16::user::testing {
namespace {

using CaptureTest = UserTest;

TEST_F(CaptureTest, MouseGoesToTheChildUnderThePointerOrToTheCapture) {
    const HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 100, 100);
    MoveWindow(top, 40, 30, 100, 100, FALSE);
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, top, 20, 20);
    // The child covers 10 to 29 both ways in the top window, so point (15, 12) becomes (5, 2) in
    // it.
    MoveWindow(child, 10, 10, 20, 20, FALSE);

    RoutedMouse routed = RouteMouseMessage(top, 15, 12);
    EXPECT_EQ(routed.window, child);
    EXPECT_EQ(routed.lparam, MAKELONG(5, 2));
    routed = RouteMouseMessage(top, 50, 50);
    EXPECT_EQ(routed.window, top);
    EXPECT_EQ(routed.lparam, MAKELONG(50, 50));

    EXPECT_EQ(SetCapture(child), 0);
    EXPECT_EQ(GetCapture(), child);
    routed = RouteMouseMessage(top, 5, 50);
    // The cast keeps -5 within the low word; its sign bits would otherwise run into y.
    EXPECT_EQ(routed.window, child);
    // Left of and below the child: negative x in its client coordinates.
    EXPECT_EQ(routed.lparam, MAKELONG(static_cast<WORD>(-5), 40));
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), 0);

    // The capture is already released, so this shows the hit test alone passing over a disabled
    // child.
    EnableWindow(child, FALSE);
    EXPECT_EQ(RouteMouseMessage(top, 15, 12).window, top);
}

TEST_F(CaptureTest, AnEndedWindowLetsGoOfTheCapture) {
    const HWND window = MakeWindow(WS_POPUP | WS_VISIBLE);
    SetCapture(window);
    // Destroyed while it still holds the capture, with no ReleaseCapture before.
    DestroyWindow(window);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(SetCapture(window), 0) << "a dead window cannot take it";
}

}  // namespace
}  // namespace win16::user::testing
