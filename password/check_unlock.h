#pragma once

// Whether the saver may close: at once with password protection off, else
// only when the password prompt is answered with the stored password.

#include "win16/kernel/types.h"

// 1 when the saver may close. The switch is read from the file at every
// call; a prompt that is cancelled, answered wrongly or cannot be made
// gives 0.
int CheckUnlock(HWND window);
