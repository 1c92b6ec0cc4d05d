#pragma once

// The show's clock: every timer tick either stages the next picture or runs
// one step of the current picture's effect and puts the frame on screen.

#include "win16/gdi/gdi_types.h"

// 0 while the show goes on; a staging failure code otherwise, after which the
// window hands the screen to the fallback display.
int SequencerTick(HWND window);
