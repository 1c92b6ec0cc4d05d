#pragma once

// Staging: the pending picture becomes the screen-sized SourceSurface,
// fitted and centred on the background colour, with a fresh WorkSurface, and
// the picture's effect is settled.

#include "settings/effect_table.h"
#include "win16/gdi/gdi_types.h"

// 0, 1 when nothing is pending, or 1007 when a surface cannot be made.
// current_effect is the effect of the picture on screen and becomes the new
// picture's.
int StagePicture(HWND window, HDC screen, Effect& current_effect);

// Draw the pending picture into a new SourceSurface bitmap and release it;
// 0 or 1007.
int DrawFractalPicture(HDC screen);
int DrawBitmapPicture(HDC screen);

// Shrinks a picture's w x h to fit the screen, keeping its proportions;
// pictures are never enlarged.
void FitToScreen(int& w, int& h);
