// The saver on its own window: signals end it through WM_CLOSE, the
// keyboard and the pointer stay with our windows for the whole show, and a
// process ended from under the show still gives the show its end.

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/saver_window.h"
#include "host/screen_mode_watch.h"
#include "host/signals.h"
#include "settings/program.h"
#include "settings/settings.h"
#include "win16/kernel/tick_count.h"
#include "win16/user/event_source.h"
#include "win16/user/input_state.h"
#include "win16/user/qt/qt_backend.h"
#include "win16/user/qt/screen_covers.h"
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

// A lost display may be found on one of Qt's own threads, which must not
// run the show's end beside the program's thread: it hands the end over and
// holds until the program's thread takes it. A program's thread that does not
// come within this time is stuck; Qt then ends the process as it would have.
constexpr auto kLostDisplayHandOverLimit = std::chrono::seconds(10);

struct ExitEnd {
    // A watch lives; only then may the end be armed.
    bool watching = false;
    // The show runs under a watch: a process ended now gets the show's end.
    // Read on Qt's threads too.
    std::atomic<bool> armed{false};
    bool sentinel_made = false;
};

ExitEnd exit_end;

// Who runs the end of a show whose display is gone.
enum class LostEnd { None, HandedOver, Ending, GivenUp };
std::atomic<LostEnd> lost_end{LostEnd::None};

static_assert(std::atomic<LostEnd>::is_always_lock_free);

// Its destructor runs as exit() begins on this thread: before every exit
// handler and static destructor, and before the destructors of the
// thread-local objects made earlier (the text converters the settings file is
// written through), which an std::atexit handler would find destroyed already.
struct EndAtExitSentinel {
    EndAtExitSentinel() = default;
    ~EndAtExitSentinel() { EndShowAtExit(); }
    EndAtExitSentinel(const EndAtExitSentinel&) = delete;
    EndAtExitSentinel& operator=(const EndAtExitSentinel&) = delete;
};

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
    // The grab is moved by taking it for the wanted window: one held for the
    // window before is replaced with no moment in which another client could
    // take it. Refused (not on the screen yet, another client holds a grab):
    // the next wait tries again.
    grab.grabbed = 0;
    if (win16::user::GrabInput(wanted, true)) {
        grab.grabbed = wanted;
        grab.grabbed_at = now;
    }
}

// Armed once the show runs, not sooner: everything the show's end uses (the
// timers, the window list, the sound, the settings file's state and its text
// converters) was made by then, so it is destroyed only after the sentinel.
void ArmEndAtExit() {
    if (exit_end.armed || !exit_end.watching || ShowTimer == 0 || SaverWindow == 0 ||
        !IsWindow(SaverWindow))
        return;
    if (!exit_end.sentinel_made) {
        [[maybe_unused]] thread_local EndAtExitSentinel sentinel;
        exit_end.sentinel_made = true;
    }
    exit_end.armed = true;
}

// The show runs on the primary screen; the others are covered in its
// background colour, read by then with the settings.
void CoverOtherScreensOnceShown() {
    if (win16::user::CoveredScreens() != 0 || ShowTimer == 0 || SaverWindow == 0 ||
        !IsWindow(SaverWindow))
        return;
    win16::user::CoverOtherScreens(BlackBackground != 0 ? 0x000000 : 0xFFFFFF);
    // A pointer resting on another screen is outside the saver window and got
    // no WM_SETCURSOR: under the grab it shows the saver's cursor, so that
    // one goes now rather than at the first movement.
    if (win16::user::CoveredScreens() != 0)
        SetCursor(0);
}

// Keeps one of Qt's threads from ending the process with Qt's code while the
// program's thread runs the show's end, which ends the process itself.
[[noreturn]] void HoldForever() {
    for (;;)
        pause();
}

void EndShowForLostDisplay(bool on_program_thread) {
    if (on_program_thread) {
        EndShowAtExit();
        return;
    }
    // The program's thread disarms only once it has taken the end.
    if (!exit_end.armed.load()) {
        if (lost_end.load() == LostEnd::Ending)
            HoldForever();
        return;
    }
    LostEnd state = LostEnd::None;
    if (!lost_end.compare_exchange_strong(state, LostEnd::HandedOver)) {
        if (state == LostEnd::Ending)
            HoldForever();
        if (state == LostEnd::GivenUp)
            return;
    }
    WakeWatchedWait();
    const auto limit = std::chrono::steady_clock::now() + kLostDisplayHandOverLimit;
    // An end of the show that disarmed the exit without taking the hand-over
    // was the show's own: it stored what it stores, and nothing waits for us.
    while (lost_end.load() == LostEnd::HandedOver && exit_end.armed.load() &&
           std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    state = LostEnd::HandedOver;
    if (lost_end.compare_exchange_strong(state, LostEnd::GivenUp) || state == LostEnd::GivenUp)
        return;
    HoldForever();
}

void BeforeWait() {
    // One of Qt's threads that found the display gone may be waiting for
    // this one to take the show's end.
    if (win16::user::DisplayConnectionLost())
        EndShowAtExit();
    ArmEndAtExit();
    CoverOtherScreensOnceShown();
    KeepInputGrabbed();
}

}  // namespace

void EndShowAtExit() {
    if (!exit_end.armed.load())
        return;
    // Taken before the disarm, so a thread that handed the end over holds on.
    LostEnd state = lost_end.load();
    do {
        if (state == LostEnd::GivenUp)
            return;
    } while (!lost_end.compare_exchange_weak(state, LostEnd::Ending));
    exit_end.armed.store(false);
    const bool display_lost = win16::user::DisplayConnectionLost();
    // Whatever ends the process, Qt's part is over: the window goes without it.
    win16::user::AbandonQtBackend();
    // The window's own destruction is the show's end, run once: a window that
    // has gone or is going already is refused.
    if (SaverWindow != 0 && IsWindow(SaverWindow))
        DestroyWindow(SaverWindow);
    if (display_lost) {
        // A killed connection is an end like a key's, not a failure; the rest
        // of exit() would only run Qt's teardown against a display that is gone.
        std::fflush(nullptr);
        _exit(0);
    }
}

struct ScreenModeWatch::State {
    explicit State(win16::user::EventSource& inner) : watch(inner) {}
    SignalWatchSource watch;
};

ScreenModeWatch::ScreenModeWatch(bool saver_mode) {
    if (!saver_mode)
        return;
    state_ = std::make_unique<State>(win16::user::CurrentEventSource());
    state_->watch.SetBeforeWait(BeforeWait);
    state_->watch.Install();
    grab = GrabState{};
    lost_end.store(LostEnd::None);
    exit_end.watching = true;
    win16::user::SetDisplayLostHook(EndShowForLostDisplay);
}

ScreenModeWatch::~ScreenModeWatch() {
    if (!state_)
        return;
    win16::user::SetDisplayLostHook(nullptr);
    exit_end.watching = false;
    exit_end.armed.store(false);
    win16::user::UncoverOtherScreens();
}

}  // namespace host
