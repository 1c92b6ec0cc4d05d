/*
 * Tests the Qt window that shows a top-level Win16 window: its state and flags, when it repaints,
 * whose pixels it shows, and how children appear in it. The tests draw through GDI, release the
 * context and wait for PaintCount to rise. They then read pixels from ShownFrame, the frame the
 * window holds, or from a grab of the screen. The count must be read before drawing, or the
 * awaited paint may already be included.
 */
#include "win16/user/qt/screen_window.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "tests/win16/user/qt/qt_fixture.h"
#include "win16/gdi/gdi.h"
#include "win16/gdi/object_records.h"
#include "win16/user/qt/qt_backend.h"
#include "win16/user/qt/qt_window_of.h"

namespace win16::user::qt {
namespace {

using testing::QtBackendTest;

class ScreenWindowTest : public QtBackendTest {
protected:
    // Null both for a window without a Qt window and for one whose QWindow is of another type, so
    // a single null check covers both.
    static ScreenWindow* ScreenOf(HWND window) {
        return dynamic_cast<ScreenWindow*>(QtWindowOf(window));
    }
    // As in GDI, the right and bottom edges of the rectangle are not filled.
    static void Fill(HWND window, RECT rect, COLORREF colour) {
        const HDC dc = GetDC(window);
        const HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
        ReleaseDC(window, dc);
    }
    // Waits for the paint that a changed frame requests.
    static bool PaintedAfter(const ScreenWindow& screen, int count) {
        // Returns as soon as the count rises and gives up after two seconds, so a missing repaint
        // fails the test without hanging it.
        QElapsedTimer timer;
        timer.start();
        while (screen.PaintCount() == count && timer.elapsed() < 2000)
            Pump(5);
        return screen.PaintCount() > count;
    }
};

TEST_F(ScreenWindowTest, AScreenCoveringTopmostPopupIsAFramelessFullScreenWindow) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    const HWND window = Make(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, 0, 0, width, height);
    ASSERT_NE(window, 0);
    ScreenWindow* screen = ScreenOf(window);
    ASSERT_NE(screen, nullptr);
    Pump(20);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(screen->windowStates() & Qt::WindowFullScreen);
    EXPECT_TRUE(screen->flags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(screen->flags() & Qt::WindowStaysOnTopHint);
    const qreal ratio = screen->devicePixelRatio();
    EXPECT_EQ(std::lround(screen->width() * ratio), width);
    EXPECT_EQ(std::lround(screen->height() * ratio), height);

    // A hidden window has no Qt window until it is shown.
    const HWND hidden = Make(0, WS_POPUP, 10, 10, 30, 20);
    EXPECT_EQ(QtWindowOf(hidden), nullptr);
    ShowWindow(hidden, SW_SHOW);
    ASSERT_NE(ScreenOf(hidden), nullptr);
    EXPECT_EQ(ScreenOf(hidden)->geometry(), QRect(10, 10, 30, 20));
    EXPECT_FALSE(ScreenOf(hidden)->flags() & Qt::WindowStaysOnTopHint);
}

TEST_F(ScreenWindowTest, PresentedFramesReachTheScreenAndUnchangedOnesAreNotRepainted) {
    const HWND window = Make(0, WS_POPUP | WS_VISIBLE, 0, 0, 64, 48);
    ScreenWindow* screen = ScreenOf(window);
    ASSERT_NE(screen, nullptr);
    Pump(20);
    int painted = screen->PaintCount();
    Fill(window, RECT{8, 4, 40, 30}, RGB(200, 100, 50));
    ASSERT_TRUE(PaintedAfter(*screen, painted));

    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(screen->winId()).toImage();
    ASSERT_FALSE(shot.isNull());
    // The mask drops alpha. RGB(200, 100, 50) is C8, 64, 32 in hex; GDI keeps red in the lowest
    // byte and Qt in the highest of the three, so swapped channels would show here. The fill
    // covers x 8 to 39 and y 4 to 29, and the four points lie just inside and outside it.
    EXPECT_EQ(shot.pixel(8, 4) & 0xFFFFFF, 0xC86432u);
    EXPECT_EQ(shot.pixel(39, 29) & 0xFFFFFF, 0xC86432u);
    EXPECT_EQ(shot.pixel(40, 29) & 0xFFFFFF, 0u);
    EXPECT_EQ(shot.pixel(7, 4) & 0xFFFFFF, 0u);

    // Releasing a context that drew nothing, or that put a whole surface on
    // the backing which it already holds, shows nothing new.
    const HDC memory = CreateCompatibleDC(0);
    const HBITMAP bitmap = CreateCompatibleBitmap(0, 64, 48);
    const HGDIOBJ original = SelectObject(memory, bitmap);
    const RECT all{0, 0, 64, 48};
    FillRect(memory, &all, HBRUSH(GetStockObject(GRAY_BRUSH)));
    painted = screen->PaintCount();
    HDC dc = GetDC(window);
    BitBlt(dc, 0, 0, 64, 48, memory, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    ASSERT_TRUE(PaintedAfter(*screen, painted));
    painted = screen->PaintCount();
    ReleaseDC(window, GetDC(window));
    dc = GetDC(window);
    BitBlt(dc, 0, 0, 64, 48, memory, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    // A paint that must not come cannot be waited for, so Qt gets 60 ms in which a wrongly
    // requested one would be counted. This covers both releases above.
    Pump(60);
    EXPECT_EQ(screen->PaintCount(), painted);

    // One pixel changed in the last row is a new frame, shown from the backing.
    Fill(window, RECT{63, 47, 64, 48}, RGB(1, 2, 3));
    ASSERT_TRUE(PaintedAfter(*screen, painted));
    EXPECT_EQ(screen->ShownFrame().pixel(63, 47) & 0xFFFFFF, 0x010203u);
    EXPECT_EQ(screen->ShownFrame().pixel(62, 47) & 0xFFFFFF, 0x808080u);
    const QImage after = QGuiApplication::primaryScreen()->grabWindow(screen->winId()).toImage();
    EXPECT_EQ(after.pixel(63, 47) & 0xFFFFFF, 0x010203u);
    EXPECT_EQ(after.pixel(0, 0) & 0xFFFFFF, 0x808080u);

    // A change of the memory surface makes the next copy a new frame.
    painted = screen->PaintCount();
    SetPixel(memory, 5, 5, RGB(4, 5, 6));
    dc = GetDC(window);
    BitBlt(dc, 0, 0, 64, 48, memory, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    ASSERT_TRUE(PaintedAfter(*screen, painted));
    EXPECT_EQ(screen->ShownFrame().pixel(5, 5) & 0xFFFFFF, 0x040506u);
    // The whole copy also replaced the single pixel drawn on the window before, so the grey of the
    // memory bitmap is back.
    EXPECT_EQ(screen->ShownFrame().pixel(63, 47) & 0xFFFFFF, 0x808080u);
    // The bitmap must be out of the context before it is deleted.
    SelectObject(memory, original);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

TEST_F(ScreenWindowTest, AFrameCopiedWholeIsPaintedStraightFromThePixelsItWasComposedIn) {
    const HWND window = Make(0, WS_POPUP | WS_VISIBLE, 0, 0, 64, 48);
    ScreenWindow* screen = ScreenOf(window);
    ASSERT_NE(screen, nullptr);
    Pump(20);
    const HDC memory = CreateCompatibleDC(0);
    const HBITMAP bitmap = CreateCompatibleBitmap(0, 64, 48);
    const HGDIOBJ original = SelectObject(memory, bitmap);
    // Refers into the bitmap's record, so it may be used only until DeleteObject below.
    const gdi::Surface& composed = gdi::LookupBitmap(bitmap)->surface;
    const auto grab = [&] {
        return QGuiApplication::primaryScreen()->grabWindow(screen->winId()).toImage();
    };

    // Every frame of a show: composed in memory, then copied whole.
    struct Shade {
        COLORREF colour;
        QRgb shown;
    };
    // The second round draws into the bitmap while the window still shows its pixels from the
    // first, and sharing must work again after that.
    for (const Shade shade :
         {Shade{RGB(10, 20, 30), 0x0A141E}, Shade{RGB(200, 150, 100), 0xC89664}}) {
        const int painted = screen->PaintCount();
        const RECT band{0, 10, 64, 20};
        const HBRUSH brush = CreateSolidBrush(shade.colour);
        FillRect(memory, &band, brush);
        DeleteObject(brush);
        const HDC dc = GetDC(window);
        BitBlt(dc, 0, 0, 64, 48, memory, 0, 0, SRCCOPY);
        ReleaseDC(window, dc);
        ASSERT_TRUE(PaintedAfter(*screen, painted));
        // Compares addresses, not colours: the shown frame must use the bitmap's own memory and
        // not a copy.
        EXPECT_EQ(screen->ShownFrame().constBits(), composed.Bytes().data());
        const QImage shot = grab();
        // The band covers rows 10 to 19, so row 15 has the new colour and row 25 is still black.
        EXPECT_EQ(shot.pixel(5, 15) & 0xFFFFFF, shade.shown);
        EXPECT_EQ(shot.pixel(5, 25) & 0xFFFFFF, 0u);
    }

    // Drawing on the window itself shows, and leaves the composed frame alone.
    const int painted = screen->PaintCount();
    Fill(window, RECT{0, 0, 4, 4}, RGB(255, 0, 0));
    ASSERT_TRUE(PaintedAfter(*screen, painted));
    // Drawing on the window must part it from the shared memory. The red square shows on the
    // screen over the second shade, while the bitmap's own pixel (1, 1) stays black.
    EXPECT_NE(screen->ShownFrame().constBits(), composed.Bytes().data());
    EXPECT_EQ(grab().pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(grab().pixel(5, 15) & 0xFFFFFF, 0xC89664u);
    EXPECT_EQ(GetPixel(memory, 1, 1), RGB(0, 0, 0));
    SelectObject(memory, original);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

TEST_F(ScreenWindowTest, ChildWindowsAreShownInTheirTopLevelWindowsFrame) {
    const HWND top = Make(0, WS_POPUP | WS_VISIBLE, 0, 0, 40, 30);
    ScreenWindow* screen = ScreenOf(top);
    ASSERT_NE(screen, nullptr);
    // The child reaches past the right edge; only what the parent shows of
    // it is drawn.
    const HWND child = CreateWindowEx(0, "QtTestWindow", "", WS_CHILD | WS_VISIBLE, 30, 10, 20, 10,
                                      top, 0, 0, nullptr);
    ASSERT_NE(child, 0);
    Fill(top, RECT{0, 0, 40, 30}, RGB(0, 0, 255));
    Fill(child, RECT{0, 0, 20, 10}, RGB(255, 0, 0));
    const QImage frame = screen->ShownFrame();
    ASSERT_EQ(frame.size(), QSize(40, 30));
    // The child spans x 30 to 49 and y 10 to 19 in a parent 40 wide, so it shows only in columns
    // 30 to 39. The points test both sides of its left and bottom edges.
    EXPECT_EQ(frame.pixel(29, 10) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(frame.pixel(30, 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(frame.pixel(39, 19) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(frame.pixel(39, 20) & 0xFFFFFF, 0x0000FFu);

    ShowWindow(child, SW_HIDE);
    // The parent's blue returns although the test does not fill it again.
    EXPECT_EQ(screen->ShownFrame().pixel(30, 10) & 0xFFFFFF, 0x0000FFu);
    // Made without Make, the child is not in the fixture's list, so the test destroys it itself.
    DestroyWindow(child);
}

}  // namespace
}  // namespace win16::user::qt
