#pragma once

// The event source on a Qt display: waits in Qt's event loop, turns input on
// our windows into posted messages and shows the windows the program makes.

#include <QCursor>
#include <QGuiApplication>
#include <QMetaObject>
#include <Qt>
#include <memory>
#include <vector>

#include "win16/user/event_source.h"
#include "win16/user/qt/double_click.h"
#include "win16/user/qt/frame_presenter.h"
#include "win16/user/qt/native_window_watch.h"
#include "win16/user/qt/qt_event_wait.h"
#include "win16/user/qt/qt_input.h"
#include "win16/user/qt/widget_windows.h"

namespace win16::user::qt {

class ForeignWindow;
class ScreenWindow;
class WindowPresentation;

class QtEventSource final : public EventSource {
public:
    explicit QtEventSource(int& argc, char** argv);
    ~QtEventSource() override;
    QtEventSource(const QtEventSource&) = delete;
    QtEventSource& operator=(const QtEventSource&) = delete;

    void WaitForEvents(DWORD timeout_ms) override;
    void WakeUp() override { wait_.Wake(); }

    void WindowCreated(HWND window) override;
    void WindowDestroyed(HWND window) override;
    void WindowEnabled(HWND window, bool enabled) override;
    void WindowMoved(HWND window) override;
    void FocusChanged(HWND window) override;
    void WindowShown(HWND window, bool visible) override;
    void WindowTextChanged(HWND window) override;
    void WindowActivated(HWND window) override;
    void FramePresented(HWND window) override;
    void CursorMoved(int x, int y) override;
    void CursorChanged(HCURSOR cursor, bool shown) override;
    void ImeEnabled(bool enabled) override;

    bool Grab(HWND window, bool grab);
    // Whether this display lets a program grab the keyboard and the pointer
    // at all (X11 does; Wayland and the offscreen platform do not).
    static bool GrabsPossible();
    HWND Adopt(WId id);
    // Drops every window's presentation, before the application goes.
    void ReleaseWindows();

private:
    void Post(InputMessage&& message);
    ScreenWindow* EnsureScreenWindow(HWND window);
    void PlaceScreenWindow(HWND window, ScreenWindow& screen);
    void PresentTopLevel(HWND window);
    // Qt's focus moved; the activation messages are sent once Qt's event
    // handling has returned, as Windows sends them from the message wait.
    void NoteFocusWindow(QWindow* window);
    // The window a disabled owner hands the activation to, else 0.
    HWND EnabledPopupOf(HWND owner) const;
    void ApplyActivation();
    // Motion outside our windows, and before the first event, is reported to
    // nobody: the pointer's real place is read where it may have been missed.
    static void ReadPointer();
    void PollForeignWindows();
    // The Qt window a grab for the top-level window is taken on, else nullptr.
    QWindow* GrabWindowOf(HWND window);
    // A grabbed window going away passes the grab to its owner.
    void HandGrabToOwner(HWND window);
    // A window going away with the keyboard focus passes it to its owner.
    void HandFocusToOwner(HWND window);
    std::vector<HWND> TopLevelWindows() const;

    std::unique_ptr<QGuiApplication> app_;
    EventWait wait_;
    InputTranslator input_;
    // Every press on our windows, screen windows and widgets alike.
    DoubleClicks clicks_;
    // Dialogs and their controls, shown as Qt widgets.
    WidgetWindows widgets_;
    std::vector<FrameLayer> layers_;
    std::vector<HWND> foreign_;
    qint64 last_foreign_poll_ms_ = 0;
    bool focus_changed_ = false;
    HWND focus_window_ = 0;
    bool activating_ = false;
    QCursor cursor_{Qt::ArrowCursor};
    bool ime_enabled_ = true;
    HWND grabbed_ = 0;
    QMetaObject::Connection focus_connection_;
    QMetaObject::Connection screen_connection_;
    NativeWindowWatch native_watch_;
};

}  // namespace win16::user::qt
