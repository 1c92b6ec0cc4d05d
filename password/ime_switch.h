#pragma once

// The input method is off while a password field has the focus, so what is
// typed goes in as keys, not as composed text.

#include <cstdint>

#include "win16/kernel/types.h"

// For an edit's EN_SETFOCUS: switches the input method off and keeps in
// saved whether it was on. For EN_KILLFOCUS: switches it on again when it
// was. Other notifications change nothing.
void SwitchImeForPasswordField(WORD notification, std::int16_t& saved);
