#pragma once

// Configuration mode.

#include "win16/kernel/types.h"

// The configuration dialog is not built yet: this shows nothing, says so on
// stderr and returns 0. SaverWindow is none for the whole of configuration
// mode, so SSCHECKABORTPROC hands out no messages.
int LaunchConfigDialog(HINSTANCE instance, BOOL with_owner);
