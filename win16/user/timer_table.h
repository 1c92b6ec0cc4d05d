#pragma once

// The timers as the queue sees them: which one is due, and how long until the
// next one is.

#include <optional>

#include "win16/user/user_types.h"

namespace win16::user {

// WM_TIMER of the due timer (of window, or any when window is 0) that has
// waited longest; remove starts its next interval now.
std::optional<MSG> DueTimerMessage(HWND window, bool remove);
// Milliseconds until a timer of window (any when 0) is due, 0 when one is due
// now; nullopt when there is none.
std::optional<DWORD> TimeUntilNextTimer(HWND window);

}  // namespace win16::user
