#pragma once

// Configuration mode: the configuration dialog, modal, owned by the active
// window or by none.

#include "win16/kernel/types.h"

// 0 when the dialog's procedure instance cannot be made (nothing is shown),
// else 1, whether the user pressed OK or ｷｬﾝｾﾙ. SaverWindow is none for the
// whole of configuration mode, so SSCHECKABORTPROC hands out no messages.
int LaunchConfigDialog(HINSTANCE instance, BOOL with_owner);
