#pragma once

// The wrong-password notice, shown modally over the password prompt.

#include <cstdint>

#include "win16/user/user_types.h"

// The notice is ending: from then on it may lose the activation.
extern std::int16_t NoticeClosing;

BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
