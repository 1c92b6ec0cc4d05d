#pragma once

// The check the saver's close handling asks before it closes.

#include "password/check_unlock.h"

// CheckUnlock; tests that must see what happens while a check runs put
// their own here.
using UnlockCheck = int (*)(HWND window);
extern UnlockCheck SaverUnlockCheck;
