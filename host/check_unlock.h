#pragma once

// Whether the saver may close.

#include "win16/kernel/types.h"

// 1 when the saver may close now. With password protection on it answers 0
// until the password prompt exists, and says why once on stderr: the saver
// then ends only by SIGTERM.
int CheckUnlock(HWND window);

// The check the saver's close handling asks. The password prompt, and tests
// that must see what happens while a check runs, put their own here.
using UnlockCheck = int (*)(HWND window);
extern UnlockCheck SaverUnlockCheck;
