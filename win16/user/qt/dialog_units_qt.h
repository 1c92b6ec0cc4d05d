#pragma once

// The dialogs' base units from Qt's UI font on the primary screen.

namespace win16::user::qt {

// Sets GetDialogBaseUnits from the application font's average character
// width and height in device pixels, so dialogs follow the font and the DPI.
void MeasureDialogFont();

}  // namespace win16::user::qt
