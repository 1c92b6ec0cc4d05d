#pragma once

// Effects named on a command line.

#include "settings/effect_table.h"

namespace tools {

// An effect given by its number (0..12) or by its name in UTF-8; false for
// anything else. Needs the program's texts loaded.
bool ParseEffect(const char* text, Effect& effect);

// Sets the program's instance and product name and loads the texts every
// settings access needs, as the saver does at start-up.
void LoadProgramTexts();

}  // namespace tools
