#pragma once

// String resources of the program's module.

#include "win16/kernel/types.h"

// Copies string id into buffer, cut to size - 1 bytes without splitting a
// double-byte character, and returns the number of bytes copied. 0, with an
// empty buffer, for an unknown id or an instance other than the program's.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

namespace win16 {

// The instance handle of the program's one module.
HINSTANCE ProgramModule();

}  // namespace win16
