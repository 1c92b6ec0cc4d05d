#pragma once

// The program's string table, kept as UTF-8 source; the program registers it
// with the kernel at start (win16::RegisterStringTable), which converts it to
// code page 932.

#include <span>

#include "win16/kernel/string_resource.h"

namespace resources {

using StringResource = win16::StringResource;

std::span<const StringResource> StringTable();

}  // namespace resources
