#pragma once

// The configuration dialog (template 2003): the title picture, the wait-time
// slider, the background colour, the sound and password switches, and the
// picture list, sound and password dialogs it opens. Its own settings reach
// the file only by OK; the sub-dialogs store theirs when they are confirmed.

#include "win16/user/user_types.h"

// Attaches the companion library and registers the title picture's class;
// always 1, so the dialog is always shown.
int PrepareConfigDialog(HINSTANCE instance);

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Puts the slider at the step of WaitSeconds (0 when none matches), shows its
// label and selects the radio button of BlackBackground.
void InitWaitSlider(HWND dialog);
// Label 100 becomes 待ち時間(&T): and the slider position's wait label.
void ShowWaitLabel(HWND dialog);
// Writes the dialog's seven values to the settings section, all or none;
// FALSE when the settings file could not be written.
BOOL SaveConfigSettings(HWND dialog);
// Opens the picture list dialog over dialog and, when it ends with OK, stores
// the list it collected; the picture list dialog's result.
int EditPictureList(HWND dialog);
