#pragma once

// Reading list entries and decoding their pictures, ahead of staging.

#include "win16/kernel/types.h"

// Reads entry NextIndex into the pending picture and advances NextIndex,
// wrapping from PictureCount to 1. 0, 1008 (no entry, or no path or effect
// name in it) or 1010 (the picture could not be decoded).
int ReadNextEntry();

// 1 when the text between the path's first and second dot is "FIF" in any
// case, 0 when it is something else, 1008 for no path or no dot.
int IsFractalPath(LPCSTR path);
