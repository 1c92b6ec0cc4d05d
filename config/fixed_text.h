#pragma once

// The dialogs' own texts (messages, captions) are written here in UTF-8 and
// meet the layer in code page 932, as every text above it does.

#include <string>

// text in code page 932; every fixed text of the program has that form.
std::string FixedText(const char* utf8);
