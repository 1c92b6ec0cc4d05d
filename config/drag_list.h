#pragma once

// The picture list box's subclass: a row dragged with the left button moves
// to where it is dropped, a right click clears the selection, and only the
// arrows up and down and the space bar reach the list from the keyboard.

#include "win16/user/user_types.h"

// The drag's state, kept for the whole run across openings of the dialog.
extern std::int16_t LeftButtonDown;
extern std::int16_t DragActive;
extern std::int16_t DragSource;   // the row to move; -1 for none
extern HCURSOR DragCursor;        // cursor 700 while a drag runs
extern HCURSOR SavedClassCursor;  // the list's class cursor the drag replaced

LRESULT SSDRAGLISTSUBPROC(HWND list, UINT message, WPARAM wParam, LPARAM lParam);

// The row under the mouse cursor, or -1 when the cursor is off the list or
// below its last row.
int RowUnderCursor(HWND list);
