#pragma once

// The millisecond tick count: a 32-bit count that wraps after 49.7 days.
// Tests put a ManualClock in place of the system's monotonic clock.

#include "win16/kernel/types.h"

DWORD GetTickCount();

namespace win16 {

// While one exists, GetTickCount reads it instead of the system clock. They
// stack: the newest one is read, and ending it brings back the one before.
class ManualClock {
public:
    explicit ManualClock(DWORD start = 0);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    DWORD Now() const { return now_; }
    void Set(DWORD now) { now_ = now; }
    void Advance(DWORD milliseconds) { now_ += milliseconds; }
    // Every reading through GetTickCount moves the clock on by step after
    // it, so time passes while work runs that never waits (0, the start:
    // only Set and Advance move it).
    void SetReadingStep(DWORD step) { reading_step_ = step; }
    // What GetTickCount reads.
    DWORD Read() {
        const DWORD now = now_;
        now_ += reading_step_;
        return now;
    }

private:
    DWORD now_;
    DWORD reading_step_ = 0;
    ManualClock* previous_;
};

}  // namespace win16
