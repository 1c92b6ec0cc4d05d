// The saver on its own window: signals end it through WM_CLOSE, and the
// keyboard and the pointer stay with our windows for the whole show.

#include <cstdio>

#include "host/screen_mode_watch.h"
#include "host/signals.h"
#include "settings/program.h"
#include "win16/kernel/tick_count.h"
#include "win16/user/event_source.h"
#include "win16/user/input_state.h"
#include "win16/user/qt/qt_backend.h"
#include "win16/user/window.h"

namespace host {
namespace {

// A grab that is held is asked for again this often: a window manager that
// unmapped the window for a moment, or a grab another client took, would
// otherwise leave the keys elsewhere for the rest of the show.
constexpr DWORD kGrabRenewMs = 1000;

struct GrabState {
    HWND grabbed = 0;
    DWORD grabbed_at = 0;
    bool said_impossible = false;
};

GrabState grab;

// For the whole show the keyboard and the pointer are the saver's, whether
// or not a password guards it: any key ends it, and a focus taken by another
// client must not take the keys along. The grab follows the active window:
// the password prompt must get the keys the grab would otherwise send to the
// saver window below it.
void KeepInputGrabbed() {
    if (SaverWindow == 0 || !IsWindow(SaverWindow)) {
        grab.grabbed = 0;
        return;
    }
    if (!win16::user::InputGrabsPossible()) {
        if (!grab.said_impossible) {
            grab.said_impossible = true;
            std::fputs(
                "mirtea: this display does not let a program take the keyboard and the pointer "
                "(Wayland does not); keys and the pointer reach the saver only while its "
                "window has them\n",
                stderr);
        }
        return;
    }
    HWND wanted = GetActiveWindow();
    if (wanted == 0 || !IsWindowVisible(wanted))
        wanted = SaverWindow;
    const DWORD now = GetTickCount();
    if (wanted == grab.grabbed && IsWindow(wanted) && now - grab.grabbed_at < kGrabRenewMs)
        return;
    if (wanted != grab.grabbed && grab.grabbed != 0 && IsWindow(grab.grabbed))
        win16::user::GrabInput(grab.grabbed, false);
    grab.grabbed = 0;
    // Refused (not on the screen yet, another client holds a grab): the
    // next wait tries again.
    if (win16::user::GrabInput(wanted, true)) {
        grab.grabbed = wanted;
        grab.grabbed_at = now;
    }
}

}  // namespace

struct ScreenModeWatch::State {
    explicit State(win16::user::EventSource& inner) : watch(inner) {}
    SignalWatchSource watch;
};

ScreenModeWatch::ScreenModeWatch(bool saver_mode) {
    if (!saver_mode)
        return;
    state_ = std::make_unique<State>(win16::user::CurrentEventSource());
    state_->watch.SetBeforeWait(KeepInputGrabbed);
    state_->watch.Install();
    grab = GrabState{};
}

ScreenModeWatch::~ScreenModeWatch() = default;

}  // namespace host
