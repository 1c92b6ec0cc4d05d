#pragma once

// The keys' state as the program's messages have told it: a key counts as
// down from its key-down message taken from the queue to its key-up.

#include "win16/user/user_types.h"

// High bit set (negative) while the key is down; the low bit toggles with
// each press.
short GetKeyState(int virtual_key);

namespace win16::user {

// Called for each message the queue hands out.
void NoteKeyMessage(const MSG& message);
void ResetKeyState();

}  // namespace win16::user
