#include "win16/user/event_source.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <climits>

namespace win16::user {
namespace {

EventSource* current_source = nullptr;

}  // namespace

IdleEventSource::IdleEventSource(ManualClock* clock) : clock_(clock) {
    if (pipe2(pipe_, O_NONBLOCK | O_CLOEXEC) != 0)
        pipe_[0] = pipe_[1] = -1;
}

IdleEventSource::~IdleEventSource() {
    for (const int end : pipe_) {
        if (end >= 0)
            close(end);
    }
}

void IdleEventSource::WaitForEvents(DWORD timeout_ms) {
    if (clock_ != nullptr && timeout_ms != INFINITE) {
        // Nothing can come in but time: the clock moves on by the whole wait.
        clock_->Advance(timeout_ms);
        return;
    }
    if (pipe_[0] < 0) {
        if (timeout_ms != INFINITE)
            usleep(static_cast<useconds_t>(timeout_ms) * 1000u);
        return;
    }
    pollfd wake{.fd = pipe_[0], .events = POLLIN, .revents = 0};
    const int wait = timeout_ms == INFINITE || timeout_ms > INT_MAX ? -1 : int(timeout_ms);
    if (poll(&wake, 1, wait) > 0) {
        char drained[64];
        while (read(pipe_[0], drained, sizeof drained) > 0) {
        }
    }
}

void IdleEventSource::WakeUp() {
    if (pipe_[1] >= 0) {
        const char byte = 1;
        // A full pipe already wakes the reader, so a failed write loses nothing.
        [[maybe_unused]] const ssize_t written = write(pipe_[1], &byte, 1);
    }
}

void SetEventSource(EventSource* source) {
    current_source = source;
}

EventSource& CurrentEventSource() {
    static IdleEventSource built_in;
    return current_source != nullptr ? *current_source : built_in;
}

}  // namespace win16::user
