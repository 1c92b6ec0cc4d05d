#pragma once

#include <utility>

// The windows Qt shows as widgets: dialogs (DialogWidget) and the controls
// in them. The event source hands each change to these first; a window that
// is not one of them is left to the event source's own windows.
//
// A control's Qt input does not reach its widget at once: it becomes a
// posted message to the control, so a dialog's navigation and a subclass see
// it first; what reaches the control's own procedure is replayed to the
// widget (ReplayInput).

#include <QCursor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "win16/user/qt/dialog_widget.h"
#include "win16/user/qt/qt_input.h"

namespace win16::user::qt {

class WidgetWindows {
public:
    // noted is called when a message was posted from outside the input path.
    WidgetWindows(InputTranslator& input, std::function<void()> noted);
    ~WidgetWindows();
    WidgetWindows(const WidgetWindows&) = delete;
    WidgetWindows& operator=(const WidgetWindows&) = delete;

    // The one the running backend has, else nullptr.
    static WidgetWindows* Current();

    // Each returns true when the window is one of these and was handled.
    bool Created(HWND window);
    bool Destroyed(HWND window);
    bool Shown(HWND window, bool visible);
    bool Enabled(HWND window, bool enabled);
    bool TextChanged(HWND window);
    bool Activated(HWND window);
    bool Moved(HWND window);
    bool Presented(HWND window);
    void FocusChanged(HWND window);
    void CloseRequested(HWND window);
    void SetCursor(const QCursor& cursor);
    // The input method composes in edits only while it is on.
    void SetInputMethodEnabled(bool enabled);

    // The dialog a Qt window shows, else 0.
    HWND HandleOf(const QWindow* window) const;
    DialogWidget* DialogOf(HWND window) const;
    // The control's widget, else nullptr.
    QWidget* WidgetOf(HWND window) const;
    // Makes widget the face of control window: placed over the window's
    // place in its dialog (or kept unshown without one), its input turned
    // into messages. The widget is owned here from now on.
    void Attach(HWND window, QWidget* widget);
    // Sends the input message as a Qt event to the widget part under it.
    // false when the window has no widget or the message is no input.
    bool ReplayInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // True while a replayed event is being delivered.
    bool Replaying() const { return replaying_ > 0; }
    // What comes while the program waits for events is new input, even when
    // the wait is inside a replay (a click whose notification opened a modal
    // dialog): the count is set aside for the wait.
    int PauseReplay() { return std::exchange(replaying_, 0); }
    void ResumeReplay(int count) { replaying_ = count; }
    InputTranslator& Input() { return input_; }
    // A real press (or Qt's double-click event) on control window, whose
    // widget is control, measured from the control's client area.
    void Pressed(HWND window, const QWidget& control, const QMouseEvent& press);

private:
    class InputFilter;
    void PlaceControl(HWND window, QWidget& widget);
    void WatchInput(QWidget& widget);

    InputTranslator& input_;
    std::function<void()> noted_;
    std::unique_ptr<InputFilter> filter_;
    std::map<HWND, std::unique_ptr<DialogWidget>> dialogs_;
    std::map<HWND, QPointer<QWidget>> controls_;
    int replaying_ = 0;
    // The lead byte of a double-byte character whose trail has not come.
    std::map<HWND, unsigned char> lead_bytes_;
};

// The control's widget through the running backend, else nullptr.
QWidget* ControlWidget(HWND window);

}  // namespace win16::user::qt
