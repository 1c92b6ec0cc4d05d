/*
 * Starts the Qt backend once per process and gives each test an empty queue, fresh input state and
 * an empty message record. RecordingProc appends what its windows are sent to Sent(), while posted
 * input stays in the queue until TakeQueued removes it.
 */
#include "tests/win16/user/qt/qt_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <cstdlib>

#include "win16/user/qt/qt_backend.h"

namespace win16::user::qt::testing {
namespace {

constexpr char kClassName[] = "QtTestWindow";

LRESULT RecordingProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    QtBackendTest::Sent().push_back({window, message, wparam, lparam});
    return DefWindowProc(window, message, wparam, lparam);
}

}  // namespace

std::vector<Received>& QtBackendTest::Sent() {
    static std::vector<Received> sent;
    return sent;
}

void QtBackendTest::SetUpTestSuite() {
    // The initializer runs once although each suite calls this method; a failed start is
    // remembered and fails the later suites too.
    static bool started = [] {
        // Qt picks its platform when the application is created, so this must come before
        // StartQtBackend.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Static, because Qt's application object keeps referring to argc and argv.
        static int argc = 1;
        static char name[] = "user_qt_tests";
        static char* argv[] = {name, nullptr};
        if (!StartQtBackend(argc, argv))
            return false;
        WNDCLASS window_class{};
        window_class.lpfnWndProc = RecordingProc;
        window_class.lpszClassName = kClassName;
        return RegisterClass(&window_class) != 0;
    }();
    ASSERT_TRUE(started);
}

void QtBackendTest::SetUp() {
    ResetMessageQueue();
    ResetInputState();
    Sent().clear();
}

void QtBackendTest::TearDown() {
    for (const HWND window : windows_)
        DestroyWindow(window);
    // Even with 0 the loop runs once, delivering what the destruction left pending before the
    // queue is reset.
    Pump(0);
    ResetMessageQueue();
    ResetInputState();
}

HWND QtBackendTest::Make(DWORD ex_style, DWORD style, int x, int y, int width, int height) {
    const HWND window =
        CreateWindowEx(ex_style, kClassName, "", style, x, y, width, height, 0, 0, 0, nullptr);
    if (window != 0)
        windows_.push_back(window);
    return window;
}

void QtBackendTest::Pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (timer.elapsed() < ms);
}

std::vector<MSG> QtBackendTest::TakeQueued() {
    std::vector<MSG> taken;
    MSG message;
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
        // WM_PAINT is made up while a window is invalid; it is no input.
        if (message.message == WM_PAINT) {
            // Without this the window stays invalid, WM_PAINT is made up again and the loop never
            // ends.
            ValidateRect(message.hwnd, nullptr);
            continue;
        }
        taken.push_back(message);
        // The WM_CHAR posted here is taken by a later turn of the loop.
        TranslateMessage(&message);
    }
    return taken;
}

}  // namespace win16::user::qt::testing
