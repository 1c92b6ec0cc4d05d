#pragma once

// Effects drawn at random from the tick count, each one differing from the
// one or two drawn just before it: the show draws through this for every
// picture in random mode, and every writer that adds pictures in random mode
// draws through it as the add-pictures dialog does, so they all give the
// same kind of list.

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

    // One draw, 0..12, from the clock as it reads now, differing from
    // previous and earlier; the clock is read again as Next reads it.
    static Effect Avoiding(Effect previous, Effect earlier);

private:
    Effect Read(bool trust_clock);
    Effect Settle(Effect drawn, Effect previous, Effect earlier);

    Effect later_ = -1;  // none before the first draw
    Effect earlier_;
    DWORD read_;
    DWORD tick_;
};
