#include "host/signals.h"

#include <atomic>
#include <iterator>

#include "settings/program.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/window.h"

namespace host {
namespace {

std::atomic<int> signals_seen{0};
// The source the handler wakes; set while a watch is installed.
std::atomic<win16::user::EventSource*> woken{nullptr};

static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<win16::user::EventSource*>::is_always_lock_free);

extern "C" void NoteTerminationSignal(int /*signal*/) {
    signals_seen.fetch_add(1);
    // WakeUp is safe in a signal handler: it writes a byte to a pipe.
    if (win16::user::EventSource* source = woken.load())
        source->WakeUp();
}

}  // namespace

int TerminationSignalsSeen() {
    return signals_seen.load();
}

void WakeWatchedWait() {
    if (win16::user::EventSource* source = woken.load())
        source->WakeUp();
}

void EndShowForSignal() {
    if (SaverWindow != 0 && IsWindow(SaverWindow))
        PostMessage(SaverWindow, WM_CLOSE, 0, 0);
    else
        PostQuitMessage(0);
}

SignalWatchSource::SignalWatchSource(win16::user::EventSource& inner) : inner_(inner) {}

SignalWatchSource::~SignalWatchSource() {
    if (!installed_)
        return;
    for (std::size_t i = 0; i < std::size(TerminationSignals); ++i)
        sigaction(TerminationSignals[i], &previous_actions_[i], nullptr);
    woken.store(nullptr);
    if (&win16::user::CurrentEventSource() == this)
        win16::user::SetEventSource(previous_);
}

void SignalWatchSource::Install() {
    previous_ = &win16::user::CurrentEventSource();
    win16::user::SetEventSource(this);
    signals_handled_ = TerminationSignalsSeen();
    woken.store(&inner_);
    struct sigaction action {};
    action.sa_handler = NoteTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls keep Qt's own waits working; the wake pipe
    // ends the wait instead.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(TerminationSignals); ++i)
        sigaction(TerminationSignals[i], &action, &previous_actions_[i]);
    installed_ = true;
}

void SignalWatchSource::WaitForEvents(DWORD timeout_ms) {
    // Acted on once per signal: a second SIGTERM while the first close is
    // still on its way asks again, which is harmless.
    if (const int seen = TerminationSignalsSeen(); seen != signals_handled_) {
        signals_handled_ = seen;
        EndShowForSignal();
        return;
    }
    if (before_wait_ != nullptr)
        before_wait_();
    inner_.WaitForEvents(timeout_ms);
}

}  // namespace host
