/*
 * Tests the event source that joins Qt's event loop to the Win16 message queue: the screen size,
 * when waits end, activation, the cursor, and what the platform refuses. The tests make windows of
 * the fixture's recording class, provoke Qt or call the Win16 API, and let events through with
 * Settle, Pump or a timed wait. The outcome is then read from the queue, from Sent() or from the
 * QWindow. Sent() is static and shared, so it is cleared just before the step whose messages are
 * compared.
 */
#include "win16/user/qt/qt_event_source.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "tests/win16/user/qt/qt_fixture.h"
#include "win16/user/qt/qt_backend.h"
#include "win16/user/qt/qt_window_of.h"

namespace win16::user::qt {
namespace {

using testing::QtBackendTest;
using testing::Received;

class QtEventSourceTest : public QtBackendTest {
protected:
    static qint64 TimedWait(DWORD timeout_ms) {
        QElapsedTimer timer;
        timer.start();
        CurrentEventSource().WaitForEvents(timeout_ms);
        return timer.elapsed();
    }
    // Lets Qt activate and the source send what activation brings.
    static void Settle() {
        Pump(20);
        CurrentEventSource().WaitForEvents(10);
    }
    // Keeps the order of arrival but drops everything else, such as focus messages, so the result
    // can be compared row by row with a fixed list.
    static std::vector<Received> ActivationSent() {
        std::vector<Received> activation;
        for (const Received& row : Sent())
            if (row.message == WM_ACTIVATE || row.message == WM_ACTIVATEAPP ||
                row.message == WM_NCACTIVATE)
                activation.push_back(row);
        return activation;
    }
};

TEST_F(QtEventSourceTest, TheScreenIsMeasuredInDevicePixels) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const qreal ratio = screen->devicePixelRatio();
    // Qt's geometry is in device-independent pixels: a width of 800 at a ratio of 1.5 must be
    // reported as 1200.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), std::lround(screen->geometry().width() * ratio));
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), std::lround(screen->geometry().height() * ratio));
}

TEST_F(QtEventSourceTest, WaitingEndsAtTheTimeoutOnInputOrOnAWake) {
    const qint64 idle = TimedWait(60);
    // The lower bound leaves 5 ms for a timer that fires a little early; the upper one only
    // catches a wait that overruns badly.
    EXPECT_GE(idle, 55);
    EXPECT_LT(idle, 1000);

    // A wake from another thread, as from a signal handler, ends a long wait.
    std::thread waker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        CurrentEventSource().WakeUp();
    });
    // The waker sleeps 40 ms so that this wait has normally begun. Ending below 2000 of the 10000
    // ms shows that the wake ended it, not the timeout.
    const qint64 woken = TimedWait(10000);
    waker.join();
    EXPECT_LT(woken, 2000);

    const HWND window = Make(0, WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
    QWindow* qt_window = QtWindowOf(window);
    ASSERT_NE(qt_window, nullptr);
    // Activation brought by showing the window must be over first, or it could end the timed wait
    // before the key arrives.
    Settle();
    // The timer runs from Qt's event loop, so the key press arrives in the middle of the wait
    // below.
    QTimer::singleShot(30, qt_window, [qt_window] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        QCoreApplication::sendEvent(qt_window, &press);
    });
    EXPECT_LT(TimedWait(10000), 2000);
    MSG message;
    ASSERT_TRUE(PeekMessage(&message, window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(message.wParam, VK_SPACE);
}

TEST_F(QtEventSourceTest, ActivationOnTheScreenSendsWhatWindowsSends) {
    const HWND first = Make(0, WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
    const HWND second = Make(0, WS_POPUP | WS_VISIBLE, 30, 0, 20, 20);
    ASSERT_NE(QtWindowOf(first), nullptr);
    ASSERT_NE(QtWindowOf(second), nullptr);
    // Activating the second window first gives the later change a known start, whichever window
    // became active when shown.
    QtWindowOf(second)->requestActivate();
    Settle();
    ASSERT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetFocus(), second);

    Sent().clear();
    QtWindowOf(first)->requestActivate();
    Settle();
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), first);
    const std::vector<Received> got = ActivationSent();
    // The window losing activation is told before the one gaining it, and each WM_ACTIVATE names
    // the other window in lparam. No WM_ACTIVATEAPP is expected, as both windows belong to one
    // program; an extra one would fail the size check.
    const std::vector<Received> expected = {
        {second, WM_NCACTIVATE, 0, 0},
        {second, WM_ACTIVATE, WA_INACTIVE, MAKELONG(first, 0)},
        {first, WM_NCACTIVATE, 1, 0},
        {first, WM_ACTIVATE, WA_ACTIVE, MAKELONG(second, 0)},
    };
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].window, expected[i].window) << i;
        EXPECT_EQ(got[i].message, expected[i].message) << i;
        EXPECT_EQ(got[i].wparam, expected[i].wparam) << i;
        EXPECT_EQ(got[i].lparam, expected[i].lparam) << i;
    }

    // The program's own activation reaches the screen.
    SetActiveWindow(second);
    Pump(20);
    EXPECT_TRUE(QtWindowOf(second)->isActive());
}

TEST_F(QtEventSourceTest, TheCursorFollowsThePrograms) {
    const HWND window = Make(0, WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
    QWindow* qt_window = QtWindowOf(window);
    ASSERT_NE(qt_window, nullptr);
    SetCursor(LoadCursor(0, IDC_WAIT));
    EXPECT_EQ(qt_window->cursor().shape(), Qt::WaitCursor);
    SetCursor(0);
    EXPECT_EQ(qt_window->cursor().shape(), Qt::BlankCursor);
    // A visible cursor is set again first, so that the blank one after ShowCursor(FALSE) comes
    // from hiding and not from the earlier SetCursor(0).
    SetCursor(LoadCursor(0, IDC_WAIT));
    ShowCursor(FALSE);
    EXPECT_EQ(qt_window->cursor().shape(), Qt::BlankCursor);
    ShowCursor(TRUE);
    SetCursor(LoadCursor(0, IDC_ARROW));
    EXPECT_EQ(qt_window->cursor().shape(), Qt::ArrowCursor);

    // Windows made later hide the cursor as well.
    SetCursor(0);
    const HWND later = Make(0, WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
    ASSERT_NE(QtWindowOf(later), nullptr);
    EXPECT_EQ(QtWindowOf(later)->cursor().shape(), Qt::BlankCursor);

    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    SetCursorPos(30, 40);
    // The casts cut off fractions: at a ratio of 1.5, (30, 40) becomes (20, 26).
    EXPECT_EQ(QCursor::pos(), QPoint(static_cast<int>(30 / ratio), static_cast<int>(40 / ratio)));
}

TEST_F(QtEventSourceTest, WhatThePlatformRefusesIsReported) {
    const HWND window = Make(0, WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
    // The offscreen platform, like Wayland, lets nobody grab.
    EXPECT_FALSE(GrabInput(window, true));
    EXPECT_FALSE(GrabInput(0, true));
    // Letting go succeeds even though no grab was obtained before.
    EXPECT_TRUE(GrabInput(window, false));
    // Foreign windows need X11.
    EXPECT_EQ(AdoptForeignWindow(0x1234), 0);
}

}  // namespace
}  // namespace win16::user::qt
