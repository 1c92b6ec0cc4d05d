#include "engine/hold_step.h"

#include <algorithm>

#include "engine/engine_state.h"
#include "engine/pending_picture.h"
#include "engine/read_next_entry.h"
#include "settings/settings.h"
#include "win16/kernel/tick_count.h"

std::uint32_t HoldStart = 0;
std::int16_t ReadAheadDue = 0;

int HoldStep() {
    if (HoldStart == 0) {
        // 0 means "not begun", so a hold that begins as the tick count wraps
        // through 0 starts one millisecond later instead of twice.
        HoldStart = std::max<std::uint32_t>(GetTickCount(), 1);
        ReadAheadDue = 1;
        return 0;
    }
    if (ReadAheadDue != 0) {
        // A failed read leaves the flag set, so the next tick tries the
        // entry after it.
        if (ReadNextEntry() == 0)
            ReadAheadDue = 0;
        return 0;
    }
    if (Pending.handle == 0)
        return 0;
    const std::uint32_t elapsed = GetTickCount() - HoldStart;
    if (elapsed <= 300)
        return 0;
    if (elapsed / 1000 < std::uint32_t(std::max<int>(WaitSeconds, 0)))
        return 0;
    HoldStart = 0;
    Engine.Phase = PhaseOut;
    return 1;
}
