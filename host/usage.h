#pragma once

// What the program says about itself: its words and its version.

#include <cstdio>

namespace host {

void PrintUsage(std::FILE* to);

// "mirtea VERSION" on stdout.
void PrintVersion();

}  // namespace host
