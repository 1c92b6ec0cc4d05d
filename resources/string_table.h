#pragma once

// The program's string table, kept as UTF-8 source; the kernel converts it to
// code page 932 once, when a string is first loaded.

#include <span>

namespace resources {

struct StringResource {
    unsigned id;
    const char* text;  // UTF-8
};

std::span<const StringResource> StringTable();

}  // namespace resources
