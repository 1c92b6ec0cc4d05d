#pragma once

// What the show calls keep between them, for the tests: the program itself
// only makes the calls.

#include "win16/gdi/gdi_types.h"

namespace platform {

// How many PxAttach calls no PxDetach has answered yet.
int AttachCount();
// Whether a show is on: PxShowBegin without its PxShowEnd.
bool ShowRunning();
// The window the fallback display runs in, or 0 when none does.
HWND FallbackWindow();

}  // namespace platform
