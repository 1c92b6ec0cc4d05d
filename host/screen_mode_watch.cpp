// The saver on its own window: signals end it through WM_CLOSE, and while a
// password guards it the keyboard and the pointer stay with our windows.

#include <cstdio>

#include "host/screen_mode_watch.h"
#include "host/signals.h"
#include "settings/program.h"
#include "settings/settings.h"
#include "win16/kernel/tick_count.h"
#include "win16/user/event_source.h"
#include "win16/user/input_state.h"
#include "win16/user/qt/qt_backend.h"
#include "win16/user/window.h"

namespace host {
namespace {

// A window just made may not be on the screen yet, and another program may
// hold a grab for a moment; the grab is tried this long before the display
// is taken to refuse grabs altogether (Wayland does).
constexpr DWORD kGrabPatienceMs = 3000;

struct GrabState {
    HWND grabbed = 0;
    DWORD first_try = 0;
    bool trying = false;
    bool given_up = false;
};

GrabState grab;

// The grab follows the active window: the password prompt must get the keys
// the grab would otherwise send to the saver window below it.
void KeepInputGrabbed() {
    if (grab.given_up)
        return;
    if (PasswordOn == 0 || SaverWindow == 0 || !IsWindow(SaverWindow)) {
        grab.grabbed = 0;
        return;
    }
    HWND wanted = GetActiveWindow();
    if (wanted == 0 || !IsWindowVisible(wanted))
        wanted = SaverWindow;
    if (wanted == grab.grabbed && IsWindow(wanted))
        return;
    if (grab.grabbed != 0 && IsWindow(grab.grabbed))
        win16::user::GrabInput(grab.grabbed, false);
    grab.grabbed = 0;
    if (win16::user::GrabInput(wanted, true)) {
        grab.grabbed = wanted;
        grab.trying = false;
        return;
    }
    const DWORD now = GetTickCount();
    if (!grab.trying) {
        grab.trying = true;
        grab.first_try = now;
    } else if (now - grab.first_try > kGrabPatienceMs) {
        grab.given_up = true;
        std::fputs(
            "mirtea: this display does not let a program take the keyboard and the pointer "
            "(Wayland does not); the password guards the saver window only\n",
            stderr);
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
