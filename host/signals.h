#pragma once

// SIGTERM, SIGINT, SIGHUP (the terminal or session went away) and SIGQUIT
// end the show the way input does: the saver window gets
// WM_CLOSE, so it is destroyed as usual and stores where the next show
// resumes. The handler only notes the signal and wakes the wait; the close is
// posted from the message loop's next wait.

#include <csignal>
#include <iterator>

#include "win16/user/event_source.h"

namespace host {

// The signals that end the show.
inline constexpr int TerminationSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// Passes every call on to the source below it, and on each wait first acts on
// a termination signal that came since the last one.
class SignalWatchSource final : public win16::user::EventSource {
public:
    explicit SignalWatchSource(win16::user::EventSource& inner);
    // Puts back the source that was current at Install, when this one still is.
    ~SignalWatchSource() override;
    SignalWatchSource(const SignalWatchSource&) = delete;
    SignalWatchSource& operator=(const SignalWatchSource&) = delete;

    // Makes this source the current one and catches the termination signals.
    void Install();

    void WaitForEvents(DWORD timeout_ms) override;
    void WakeUp() override { inner_.WakeUp(); }
    void WindowCreated(HWND window) override { inner_.WindowCreated(window); }
    void WindowDestroyed(HWND window) override { inner_.WindowDestroyed(window); }
    void WindowShown(HWND window, bool visible) override { inner_.WindowShown(window, visible); }
    void WindowEnabled(HWND window, bool enabled) override {
        inner_.WindowEnabled(window, enabled);
    }
    void WindowTextChanged(HWND window) override { inner_.WindowTextChanged(window); }
    void WindowActivated(HWND window) override { inner_.WindowActivated(window); }
    void FocusChanged(HWND window) override { inner_.FocusChanged(window); }
    void FramePresented(HWND window) override { inner_.FramePresented(window); }
    void CursorMoved(int x, int y) override { inner_.CursorMoved(x, y); }
    void CursorChanged(HCURSOR cursor, bool shown) override { inner_.CursorChanged(cursor, shown); }
    void ImeEnabled(bool enabled) override { inner_.ImeEnabled(enabled); }
    void Beep(UINT type) override { inner_.Beep(type); }

    // Called before every wait, after the signal check; for the screen mode's
    // input grab. Runs on the program's thread.
    void SetBeforeWait(void (*before_wait)()) { before_wait_ = before_wait; }

private:
    win16::user::EventSource& inner_;
    win16::user::EventSource* previous_ = nullptr;
    void (*before_wait_)() = nullptr;
    bool installed_ = false;
    int signals_handled_ = 0;
    // What each of TerminationSignals did before Install.
    struct sigaction previous_actions_[std::size(TerminationSignals)]{};
};

// The number of termination signals caught so far.
int TerminationSignalsSeen();

// Ends the wait of the installed watch, if any, from any thread.
void WakeWatchedWait();

// What a termination signal does on the program's thread: WM_CLOSE to the
// saver window while there is one, else the message loop simply ends.
void EndShowForSignal();

}  // namespace host
