#pragma once

// String resources of the modules. The kernel holds no text of its own: a
// program hands its string table over at start, as a module's resources are
// found when it loads, and LoadString reads from that.

#include <span>

#include "win16/kernel/types.h"

// Copies string id into buffer, cut to size - 1 bytes without splitting a
// double-byte character, and returns the number of bytes copied. 0, with an
// empty buffer, for an unknown id or an instance with no string table.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

namespace win16 {

struct StringResource {
    UINT id;
    const char* text;  // UTF-8
};

// Gives instance (a module handle) its string table, converted to code page
// 932 here, so the entries need not outlive the call; a text with no code
// page 932 form is left out and loads as missing rather than mangled. A
// second table for the same instance replaces the first. false, with nothing
// changed, when instance is not a module.
bool RegisterStringTable(HINSTANCE instance, std::span<const StringResource> table);

// The instance handle of the program's one module.
HINSTANCE ProgramModule();

}  // namespace win16
