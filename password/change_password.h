#pragma once

// The change-password dialog the configuration dialog opens. With a password
// set, the old one must be typed first; the new one is typed twice and
// stored scrambled. An empty new password removes protection's password.

#include <cstdint>

#include "password/stored_password.h"
#include "win16/user/user_types.h"

// The stored value read when the dialog opened; empty when none is set.
extern char StoredPassword[kPasswordBufferSize];
// What the dialog's last help request gave; kept after the dialog ends.
extern std::int16_t HelpStarted;
// WINNLSEnableIME's answer when one of the dialog's fields got the focus.
extern std::int16_t ChangeImeState;

// The dialog's result: 1 when a new password was stored, 0 for ｷｬﾝｾﾙ.
BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
