#pragma once

// The file dialogs' fixed texts are UTF-8 source; windows take code page 932.

#include <string>

#include "win16/user/user_types.h"

std::string DialogText(const char* utf8);

// Beeps as the box's icon asks and shows text with the caption "ミルテア".
int ShowProductMessage(HWND owner, const std::string& cp932_text, UINT type);
