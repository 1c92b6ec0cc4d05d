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

private:
    DWORD now_;
    ManualClock* previous_;
};

}  // namespace win16
