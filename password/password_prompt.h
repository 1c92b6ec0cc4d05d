#pragma once

// The password prompt the unlock check shows over the running saver. It
// keeps the activation while it is open, refuses every way of closing or
// leaving it but OK and ｷｬﾝｾﾙ (Esc), and ends with 1 only for the right
// password; a wrong one shows the notice and ends it with 0.

#include <cstdint>

#include "win16/user/user_types.h"

// WINNLSEnableIME's answer when the password field got the focus.
extern std::int16_t PromptImeState;
// The wrong-password notice is open over the prompt.
extern std::int16_t InvalidNoticeUp;

BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
