// The pointer through the real layer: WM_SETCURSOR as Windows sends it, the
// cursor the program chooses on the Qt window, and where the pointer is.

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <cmath>

#include "tests/win16/user/qt/qt_fixture.h"
#include "win16/user/qt/qt_backend.h"
#include "win16/user/qt/qt_window_of.h"

namespace win16::user::qt {
namespace {

using testing::QtBackendTest;
using testing::Received;

constexpr char kHidingClass[] = "QtTestHidesTheCursor";
constexpr char kWaitClass[] = "QtTestWaitCursorClass";

LRESULT Recorded(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    QtBackendTest::Sent().push_back({window, message, wparam, lparam});
    return DefWindowProc(window, message, wparam, lparam);
}

// As the saver does: no cursor over the window.
LRESULT HidingProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_SETCURSOR)
        SetCursor(0);
    return Recorded(window, message, wparam, lparam);
}

class PointerTest : public QtBackendTest {
protected:
    static void SetUpTestSuite() {
        QtBackendTest::SetUpTestSuite();
        struct Class {
            const char* name;
            WNDPROC procedure;
            HCURSOR cursor;
        };
        for (const Class& made : {Class{kHidingClass, HidingProc, 0},
                                  Class{kWaitClass, Recorded, LoadCursor(0, IDC_WAIT)}}) {
            if (FindWindowClass(made.name) != nullptr)
                continue;
            WNDCLASS window_class{};
            window_class.lpfnWndProc = made.procedure;
            window_class.hCursor = made.cursor;
            window_class.lpszClassName = made.name;
            ASSERT_NE(RegisterClass(&window_class), 0);
        }
    }
    void SetUp() override {
        QtBackendTest::SetUp();
        // The state starts anew with the arrow; the screen is told so.
        SetCursor(0);
        SetCursor(LoadCursor(0, IDC_ARROW));
    }
    void TearDown() override {
        for (const HWND window : made_)
            DestroyWindow(window);
        QtBackendTest::TearDown();
    }

    HWND MakeOf(const char* class_name, int x, int y, int width, int height) {
        const HWND window = CreateWindowEx(0, class_name, "", WS_POPUP | WS_VISIBLE, x, y, width,
                                           height, 0, 0, 0, nullptr);
        if (window != 0)
            made_.push_back(window);
        return window;
    }
    // Puts the real pointer at a point in device pixels, telling nobody.
    static void PlacePointer(int x, int y) {
        QScreen* screen = QGuiApplication::primaryScreen();
        const qreal ratio = screen->devicePixelRatio();
        QCursor::setPos(screen, QPoint(static_cast<int>(x / ratio), static_cast<int>(y / ratio)));
    }
    static std::vector<Received> SetCursorSent() {
        std::vector<Received> sent;
        for (const Received& row : Sent())
            if (row.message == WM_SETCURSOR)
                sent.push_back(row);
        return sent;
    }
    static void MoveOver(QWindow& window, QPoint at, QEvent::Type type = QEvent::MouseMove,
                         Qt::MouseButton button = Qt::NoButton) {
        const qreal ratio = window.devicePixelRatio();
        QMouseEvent event(type, QPointF(at) / ratio, window.mapToGlobal(QPointF(at) / ratio),
                          button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    }

private:
    std::vector<HWND> made_;
};

TEST_F(PointerTest, AWindowShownUnderARestingPointerHidesItAtOnce) {
    PlacePointer(50, 40);
    const HWND window = MakeOf(kHidingClass, 0, 0, 200, 100);
    ASSERT_NE(window, 0);
    QWindow* qt_window = QtWindowOf(window);
    ASSERT_NE(qt_window, nullptr);
    // The pointer's place is read when the window is shown, not left at
    // (0, 0) until the mouse moves.
    POINT at{};
    GetCursorPos(&at);
    EXPECT_EQ(at.x, 50);
    EXPECT_EQ(at.y, 40);

    TakeQueued();
    const std::vector<Received> sent = SetCursorSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].window, window);
    EXPECT_EQ(sent[0].wparam, window);
    EXPECT_EQ(sent[0].lparam, MAKELONG(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(qt_window->cursor().shape(), Qt::BlankCursor);

    // A window shown away from the pointer is not asked; the one under it is.
    Sent().clear();
    const HWND away = MakeOf(kWaitClass, 300, 300, 20, 20);
    ASSERT_NE(away, 0);
    TakeQueued();
    for (const Received& row : SetCursorSent())
        EXPECT_EQ(row.window, window);
}

TEST_F(PointerTest, EveryMouseMessageAsksAndTheClassCursorCounts) {
    PlacePointer(500, 400);
    const HWND window = MakeOf(kWaitClass, 0, 0, 200, 100);
    ASSERT_NE(window, 0);
    QWindow* qt_window = QtWindowOf(window);
    ASSERT_NE(qt_window, nullptr);
    Pump(10);
    TakeQueued();
    Sent().clear();
    EXPECT_EQ(qt_window->cursor().shape(), Qt::ArrowCursor);

    MoveOver(*qt_window, {10, 20});
    MoveOver(*qt_window, {11, 20}, QEvent::MouseButtonPress, Qt::LeftButton);
    const std::vector<MSG> taken = TakeQueued();
    ASSERT_EQ(taken.size(), 2u);
    const std::vector<Received> sent = SetCursorSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].lparam, MAKELONG(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(sent[1].lparam, MAKELONG(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_EQ(qt_window->cursor().shape(), Qt::WaitCursor);

    // The program's own posts of mouse messages are no input.
    Sent().clear();
    PostMessage(window, WM_MOUSEMOVE, 0, 0);
    TakeQueued();
    EXPECT_TRUE(SetCursorSent().empty());
}

TEST_F(PointerTest, TheRealPointerIsReadWhenTheFocusMoves) {
    PlacePointer(5, 5);
    const HWND first = MakeOf(kWaitClass, 0, 0, 100, 100);
    const HWND second = MakeOf(kWaitClass, 120, 0, 100, 100);
    ASSERT_NE(QtWindowOf(first), nullptr);
    ASSERT_NE(QtWindowOf(second), nullptr);
    QtWindowOf(first)->requestActivate();
    Pump(20);
    CurrentEventSource().WaitForEvents(10);
    ASSERT_EQ(GetActiveWindow(), first);
    // The pointer goes elsewhere, outside our windows, where none sees it move.
    PlacePointer(400, 300);
    QtWindowOf(second)->requestActivate();
    Pump(20);
    CurrentEventSource().WaitForEvents(10);
    ASSERT_EQ(GetActiveWindow(), second);
    POINT at{};
    GetCursorPos(&at);
    EXPECT_EQ(at.x, 400);
    EXPECT_EQ(at.y, 300);
}

}  // namespace
}  // namespace win16::user::qt
