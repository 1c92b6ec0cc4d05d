#pragma once

// The names behind window classes and registered messages share one table of
// numbers 0xC000..0xFFFF, as they do on Windows.

#include "win16/kernel/types.h"

namespace win16::user {

// The name's number, made on first use; 0 for a null or empty name, a name
// longer than 255 bytes, or a full table.
UINT AddNameAtom(LPCSTR name);
// The name's number if it has one, else 0.
UINT FindNameAtom(LPCSTR name);

}  // namespace win16::user
