/*
 * Keeps the live timers in one vector, and answers which is due and how long until the next.
 * Nothing fires by itself: DueTimerMessage builds a WM_TIMER when asked, and only its remove flag
 * moves the timer on to its next interval. Window and id together name a timer; window 0 stands
 * for timers without a window.
 */
#include "win16/user/timer.h"

#include <algorithm>
#include <vector>

#include "win16/kernel/tick_count.h"
#include "win16/user/far_pointer.h"
#include "win16/user/messages.h"
#include "win16/user/timer_table.h"
#include "win16/user/window.h"
#include "win16/user/window_cleanup.h"

namespace win16::user {
namespace {

// The system's timers were a scarce resource; a program that takes too many
// sees SetTimer fail, as it did there.
constexpr std::size_t kMostTimers = 32;

struct Timer {
    HWND window;
    UINT id;
    DWORD interval;
    // A tick count that may have wrapped, so it is compared through Until and not directly.
    DWORD due;
    TIMERPROC procedure;
};

std::vector<Timer>& Timers() {
    static std::vector<Timer> timers;
    return timers;
}

// Signed distance, so the comparison survives the tick count's wrap.
LONG Until(DWORD due, DWORD now) {
    // With due 5 and now 0xFFFFFFFB the unsigned difference is 10, so the timer is 10 ms ahead
    // although its number is smaller.
    return static_cast<LONG>(due - now);
}

// The pointer is good only until the vector next grows or loses an entry.
Timer* Find(HWND window, UINT id) {
    for (Timer& timer : Timers()) {
        if (timer.window == window && timer.id == id)
            return &timer;
    }
    return nullptr;
}

// Looks only among timers without a window. The loop ends when id wraps round to 0.
UINT FreshId() {
    for (UINT id = 1; id != 0; ++id) {
        if (Find(0, id) == nullptr)
            return id;
    }
    return 0;
}

}  // namespace

std::optional<MSG> DueTimerMessage(HWND window, bool remove) {
    const DWORD now = GetTickCount();
    Timer* chosen = nullptr;
    for (Timer& timer : Timers()) {
        if ((window != 0 && timer.window != window) || Until(timer.due, now) > 0)
            continue;
        // The earliest due time wins; on a tie the timer earlier in the vector is kept.
        if (chosen == nullptr || Until(timer.due, chosen->due) < 0)
            chosen = &timer;
    }
    if (chosen == nullptr)
        return std::nullopt;
    // Counted from now, not from the old due time: a 100 ms timer due at 1000 but taken at 1350 is
    // next due at 1450. Without remove it stays due and is found again.
    if (remove)
        chosen->due = now + chosen->interval;
    return MSG{.hwnd = chosen->window,
               .message = WM_TIMER,
               .wParam = chosen->id,
               .lParam = FarProcAddress(chosen->procedure),
               .time = now,
               .pt = {0, 0}};
}

std::optional<DWORD> TimeUntilNextTimer(HWND window) {
    const DWORD now = GetTickCount();
    std::optional<DWORD> soonest;
    for (const Timer& timer : Timers()) {
        if (window != 0 && timer.window != window)
            continue;
        // An overdue timer has a negative distance, which would become a huge wait if cast
        // unclamped.
        const DWORD wait = static_cast<DWORD>(std::max<LONG>(Until(timer.due, now), 0));
        if (!soonest || wait < *soonest)
            soonest = wait;
    }
    return soonest;
}

void KillWindowTimers(HWND window) {
    std::erase_if(Timers(), [window](const Timer& timer) { return timer.window == window; });
}

int LiveTimerCount() {
    return static_cast<int>(Timers().size());
}

}  // namespace win16::user

UINT SetTimer(HWND window, UINT id, UINT interval_ms, TIMERPROC procedure) {
    using win16::user::Timers;
    if (window != 0 && !IsWindow(window))
        return 0;
    const DWORD interval = std::max<DWORD>(interval_ms, 1);
    const DWORD due = GetTickCount() + interval;
    // Replacing comes before the limit test, so an existing timer can be reset even when the table
    // is full.
    if (window != 0) {
        if (win16::user::Timer* timer = win16::user::Find(window, id)) {
            *timer = {window, id, interval, due, procedure};
            return id;
        }
    } else {
        // The caller's id is ignored here, so each such call adds another timer.
        id = win16::user::FreshId();
    }
    if ((id == 0 && window == 0) || Timers().size() >= win16::user::kMostTimers)
        return 0;
    Timers().push_back({window, id, interval, due, procedure});
    // As on Windows, a window's timer 0 works but its result looks like failure.
    return id;
}

BOOL KillTimer(HWND window, UINT id) {
    return std::erase_if(win16::user::Timers(),
                         [window, id](const win16::user::Timer& timer) {
                             return timer.window == window && timer.id == id;
                         }) != 0
               ? TRUE
               : FALSE;
}
