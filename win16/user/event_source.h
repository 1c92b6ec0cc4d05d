#pragma once

// What the window layer asks of the platform below it. An event source turns
// the platform's input into posted messages while the queue waits, and is
// told of every change it may have to show: windows made, shown, ended, a
// frame drawn, the cursor, the input method. Every call comes on the one
// thread, except WakeUp.

#include "win16/kernel/tick_count.h"
#include "win16/user/user_types.h"

namespace win16::user {

inline constexpr DWORD INFINITE = 0xFFFFFFFF;

class EventSource {
public:
    virtual ~EventSource() = default;

    // Processes the platform's events, posting input messages, until one
    // message has been posted or timeout_ms has passed (INFINITE: no limit).
    // It may return early; the queue then looks again and asks again.
    virtual void WaitForEvents(DWORD timeout_ms) = 0;
    // Makes a running or the next WaitForEvents return soon. Must be safe to
    // call from a signal handler.
    virtual void WakeUp() {}

    // A window's record exists; comes before WM_CREATE, so the record's
    // presentation slot can be filled before the program sees the window.
    virtual void WindowCreated(HWND /*window*/) {}
    // After WM_NCDESTROY, just before the record goes; the source lets go of
    // whatever it keeps in the presentation slot.
    virtual void WindowDestroyed(HWND /*window*/) {}
    virtual void WindowShown(HWND /*window*/, bool /*visible*/) {}
    virtual void WindowEnabled(HWND /*window*/, bool /*enabled*/) {}
    // The window's place or size changed (MoveWindow, SetWindowPos).
    virtual void WindowMoved(HWND /*window*/) {}
    virtual void WindowTextChanged(HWND /*window*/) {}
    virtual void WindowActivated(HWND /*window*/) {}
    virtual void FocusChanged(HWND /*window*/) {}
    // A context of the window was released: its backing may hold a new frame
    // to put on the screen.
    virtual void FramePresented(HWND /*window*/) {}

    // SetCursorPos moved the pointer to (x, y), already clamped.
    virtual void CursorMoved(int /*x*/, int /*y*/) {}
    // The cursor to show changed: a handle from LoadCursor (see
    // StandardCursorId), or 0 or shown false when none is to be seen.
    virtual void CursorChanged(HCURSOR /*cursor*/, bool /*shown*/) {}
    virtual void ImeEnabled(bool /*enabled*/) {}
    virtual void Beep(UINT /*type*/) {}
};

// The source the window layer uses from now on; nullptr brings back the
// built-in one. The caller keeps ownership and must set another (or nullptr)
// before destroying it.
void SetEventSource(EventSource* source);
EventSource& CurrentEventSource();

// A source for runs without a display: it has no input. Given a ManualClock,
// waiting moves that clock on by the timeout, so a timer comes at once;
// otherwise it sleeps, and WakeUp ends the sleep. The built-in source is one
// without a clock.
class IdleEventSource : public EventSource {
public:
    explicit IdleEventSource(ManualClock* clock = nullptr);
    ~IdleEventSource() override;
    IdleEventSource(const IdleEventSource&) = delete;
    IdleEventSource& operator=(const IdleEventSource&) = delete;

    void WaitForEvents(DWORD timeout_ms) override;
    void WakeUp() override;

private:
    ManualClock* clock_;
    int pipe_[2] = {-1, -1};
};

}  // namespace win16::user
