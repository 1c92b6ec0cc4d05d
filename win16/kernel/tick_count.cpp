#include "win16/kernel/tick_count.h"

#include <time.h>

#include <cstdint>

namespace win16 {
namespace {

ManualClock* newest_clock = nullptr;

}  // namespace

ManualClock::ManualClock(DWORD start) : now_(start), previous_(newest_clock) {
    newest_clock = this;
}

ManualClock::~ManualClock() {
    // Clocks normally end newest first; one that ends out of turn is taken
    // out of the chain so the others keep working.
    for (ManualClock** link = &newest_clock; *link != nullptr; link = &(*link)->previous_) {
        if (*link == this) {
            *link = previous_;
            return;
        }
    }
}

}  // namespace win16

DWORD GetTickCount() {
    if (win16::newest_clock != nullptr)
        return win16::newest_clock->Read();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Unsigned arithmetic, so the count wraps the way the 32-bit count did.
    const std::uint64_t milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                       static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<DWORD>(milliseconds);
}
