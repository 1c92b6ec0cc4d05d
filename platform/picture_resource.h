#pragma once

// The program's bitmap resources as a palette and a device bitmap, as the
// title picture is shown. The caller owns and deletes both.

#include "win16/kernel/types.h"

// The palette of the colour table of bitmap resource id of module instance,
// also stored in *result when result is given. 0 (and *result 0) when the
// module has no such bitmap or the bitmap has no colour table.
HPALETTE PxLoadPicturePalette(HINSTANCE instance, WORD id, HPALETTE* result);

// A device bitmap of bitmap resource id of module instance, in the colours of
// palette (0 for the bitmap's own table). 0 when the module has no such
// bitmap, its data is not a bitmap, or palette is neither 0 nor a live palette.
HBITMAP PxLoadPictureBitmap(HINSTANCE instance, WORD id, HPALETTE palette);
