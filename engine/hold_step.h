#pragma once

// The hold timer: how long a whole picture stands, and the read-ahead of the
// next list entry while it does.

#include <cstdint>

// Tick count at which the hold began; 0 while it has not.
extern std::uint32_t HoldStart;
// The next list entry is still to be read during this hold.
extern std::int16_t ReadAheadDue;

// Run by the current effect's step once per PhaseHold tick. 1 only on the
// tick on which it has just moved Phase to PhaseOut, else 0.
int HoldStep();
