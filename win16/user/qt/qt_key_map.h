#pragma once

// Qt's key codes as the virtual-key codes the program reads in WM_KEYDOWN.

#include <Qt>

#include "win16/kernel/types.h"

namespace win16::user::qt {

// The code Windows would give the key with that Qt code; keypad keys (the
// keypad modifier set) get their keypad codes. A symbol typed with Shift
// gives the code of the key that carries it on a US keyboard, as Windows
// names the key, not the character. 0xFF for a key without a code.
WORD VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers);

// True for the keys Windows reports as system keys even without Alt held:
// Alt itself and F10.
bool IsSystemKey(WORD virtual_key);

}  // namespace win16::user::qt
