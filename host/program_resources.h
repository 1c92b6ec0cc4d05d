#pragma once

// The program's resources, handed to the layer at start as a module's are
// found on Windows: dialog templates, bitmaps, cursors, icons and the help
// file of the change-password dialog.

#include "win16/kernel/types.h"

// FALSE when one of them was refused; the others are registered still.
BOOL RegisterProgramResources(HINSTANCE instance);
