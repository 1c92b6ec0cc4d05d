#pragma once

// Timers. A timer is due one interval after it was set or last delivered, so
// a late one comes once however late it is, and the ticks it missed are not
// made up. Due times are read from GetTickCount.

#include "win16/user/user_types.h"

// With a window: the timer id of that window (a second call replaces it) and
// id is returned. With no window a fresh id is made and returned. 0 when the
// window is not live or no timer is left. An interval of 0 counts as 1 ms.
UINT SetTimer(HWND window, UINT id, UINT interval_ms, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT id);

namespace win16::user {

// The number of live timers, for tests.
int LiveTimerCount();

}  // namespace win16::user
