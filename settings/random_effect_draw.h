#pragma once

// Effects drawn at random for pictures added together, as the add-pictures
// dialog draws them: from the tick count, each one differing from the one or
// two drawn just before it. Every writer that adds pictures in random mode
// draws through this, so they all give the same kind of list.

#include "settings/effect_table.h"
#include "win16/kernel/types.h"

class RandomEffectDraw {
public:
    // Reads the seed from the tick count: the first effect differs from it.
    RandomEffectDraw();

    // The next effect, 0..12. Each draw reads the clock anew. A clock that
    // has not moved since the last reading counts as moved on by a
    // millisecond, and so does one that keeps landing on taken effects, so a
    // draw ends within a few readings however the clock is driven.
    Effect Next();

private:
    Effect Read(bool trust_clock);

    Effect later_ = -1;  // none before the first draw
    Effect earlier_;
    DWORD read_;
    DWORD tick_;
};
