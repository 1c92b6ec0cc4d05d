#pragma once

// Waiting for Qt's events on the one thread: the queue's idle wait.

#include "win16/user/qt/qt_wake_pipe.h"

namespace win16::user::qt {

class EventWait {
public:
    // Whether the wait may end: an input message was posted, a wake came.
    void NoteInput() { input_ = true; }
    void Wake() const { pipe_.Wake(); }

    // Processes Qt's events until input came, Wake was called or timeout_ms
    // passed (a negative timeout waits without end); returns at once, after
    // one round of pending events, for 0. True when it ended for input or a
    // wake rather than the timeout.
    bool Wait(int timeout_ms);

private:
    WakePipe pipe_;
    bool input_ = false;
};

}  // namespace win16::user::qt
