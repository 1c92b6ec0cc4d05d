/*
 * Follows a window's update rectangle from invalidation to painting. InvalidateRect enlarges it,
 * ValidateRect and BeginPaint reduce or clear it, and while something is left a visible window is
 * due a WM_PAINT, either from the message loop or at once from UpdateWindow. No test here answers
 * WM_PAINT itself, so DefWindowProc does the painting and the validating. The results are read
 * from the rectangle, the message log, the window's backing and the events of the source.
 */
#include <gtest/gtest.h>

#include "tests/win16/user/message_recorder.h"
#include "win16/gdi/gdi.h"
#include "win16/gdi/window_backing.h"

namespace win16::user::testing {
namespace {

class PaintTest : public UserTest {
protected:
    static bool SameRect(const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

TEST_F(PaintTest, TheUpdateRectangleIsTheUnionOfWhatWasInvalidated) {
    const HWND window = MakeWindow(WS_POPUP, 0, 100, 50);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
    // The steps add up on one window of 100 by 50. Joining {10, 10, 20, 20} with {30, 5, 40, 15}
    // gives {10, 5, 40, 20}, which also covers ground that neither of them touched. The third is
    // first cut down to {0, 40, 8, 50}.
    const struct {
        RECT invalid;
        RECT want;
    } steps[] = {
        {{10, 10, 20, 20}, {10, 10, 20, 20}},
        {{30, 5, 40, 15}, {10, 5, 40, 20}},
        {{-5, 40, 8, 90}, {0, 5, 40, 50}},   // clipped to the client area
        {{60, 60, 70, 70}, {0, 5, 40, 50}},  // outside: nothing added
    };
    for (const auto& step : steps) {
        InvalidateRect(window, &step.invalid, FALSE);
        EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
        EXPECT_TRUE(SameRect(update, step.want))
            << update.left << "," << update.top << "," << update.right << "," << update.bottom;
    }
    // The band spans the full width of the update rectangle, so what is left is still a rectangle:
    // {0, 5, 40, 50} loses its rows above 20.
    const RECT top_band{0, 0, 100, 20};
    ValidateRect(window, &top_band);
    GetUpdateRect(window, &update, FALSE);
    EXPECT_TRUE(SameRect(update, RECT{0, 20, 40, 50}));
    ValidateRect(window, nullptr);
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
}

TEST_F(PaintTest, OnlyVisibleWindowsArePaintedAndPaintingValidates) {
    const HWND window = MakeWindow(WS_POPUP, 0, 4, 4);
    InvalidateRect(window, nullptr, TRUE);
    MSG message;
    EXPECT_FALSE(PeekMessage(&message, 0, 0, 0, PM_NOREMOVE)) << "a hidden window is not painted";
    ShowWindow(window, SW_SHOWNA);
    // Showing the window causes messages and events of its own, so both records are emptied to
    // leave only the painting.
    Log().clear();
    source_.events.clear();
    Pump();
    // The window shown under the pointer is asked for its cursor first.
    ExpectSequence(Log(), {{WM_SETCURSOR, kOptional}, {WM_PAINT, kPosted}, {WM_ERASEBKGND, kSent}},
                   "painting");
    EXPECT_EQ(source_.events, std::vector<std::string>{"frame " + std::to_string(window)});
    // The class's white brush went on the backing.
    const gdi::Surface* surface = gdi::BackingSurface(LookupWindow(window)->backing);
    // The mask drops the top byte and keeps the 24 bits of colour. In a window of 4 by 4, (3, 3)
    // is the far corner, so the erasing covered the window to its end.
    EXPECT_EQ(surface->Pixel(3, 3) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_FALSE(PeekMessage(&message, 0, 0, 0, PM_NOREMOVE)) << "validated";
}

TEST_F(PaintTest, BeginPaintHandsOverTheUpdateAndTheEraseState) {
    const HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 10, 10);
    // A window created visible starts with its whole area invalid. Without this, the update
    // rectangle below would be all of the window instead of the part.
    ValidateRect(window, nullptr);
    Answer([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_ERASEBKGND)
            return 0;  // leaves the erasing to the painter
        return std::nullopt;
    });
    const RECT part{2, 2, 5, 5};
    InvalidateRect(window, &part, TRUE);
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(paint.hdc, dc);
    // The window answered 0 to WM_ERASEBKGND, so BeginPaint passes on to the painter that the
    // background is still to be erased.
    EXPECT_TRUE(paint.fErase);
    EXPECT_TRUE(SameRect(paint.rcPaint, part));
    RECT update;
    // BeginPaint itself clears the update rectangle, so it is already empty before EndPaint is
    // called.
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
    EndPaint(window, &paint);
    EXPECT_EQ(ReleaseDC(window, dc), 0) << "EndPaint gave the context back";
}

TEST_F(PaintTest, UpdateWindowSendsPaintAtOnce) {
    const HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 4, 4);
    Log().clear();
    // MakeWindow cleared the log but not the update rectangle, so the new window still has
    // something to paint.
    UpdateWindow(window);
    ExpectSequence(Log(), {{WM_PAINT, kSent}, {WM_ERASEBKGND, kSent}}, "update");
    Log().clear();
    UpdateWindow(window);
    // The first call validated the window, and with nothing invalid UpdateWindow sends no message.
    EXPECT_TRUE(Log().empty());
}

TEST_F(PaintTest, TheEventSourceHearsOfWindowsComingAndGoing) {
    source_.events.clear();
    const HWND window =
        CreateWindowEx(0, kRecorderClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 4, 4, 0, 0, 0, nullptr);
    ShowWindow(window, SW_HIDE);
    DestroyWindow(window);
    const std::string id = std::to_string(window);
    // No "frame" event is listed: the window is invalid when shown, but it is hidden and destroyed
    // before a message loop could paint it.
    EXPECT_EQ(source_.events, (std::vector<std::string>{"created " + id, "shown " + id,
                                                        "hidden " + id, "destroyed " + id}));
}

}  // namespace
}  // namespace win16::user::testing
