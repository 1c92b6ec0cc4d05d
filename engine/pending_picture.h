#pragma once

// The decoded picture waiting to be staged, and the effects of the pictures
// before it, which the random draw avoids.

#include <cstdint>

#include "settings/effect_table.h"
#include "win16/gdi/gdi_types.h"

struct PendingPicture {
    // A movable block with a packed DIB when kind is 1, else a device bitmap;
    // 0 when nothing is pending.
    HANDLE handle = 0;
    // IsFractalPath of the entry's path: 1, 0, or 1008 (taken as 0).
    std::int16_t kind = 0;
    HPALETTE palette = 0;
    // 0..12, or 13 to draw one at random.
    Effect effect = 0;
};

extern PendingPicture Pending;
extern Effect PreviousEffect;
extern Effect EarlierEffect;

// Frees whatever is pending, locked or not, with its palette.
void ReleasePendingPicture();
