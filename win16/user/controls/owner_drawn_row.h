#pragma once

// One row of an owner-drawn list, drawn by the control's parent through
// WM_DRAWITEM into a context on the control's backing and then shown where
// Qt paints the row.

#include <QPainter>
#include <QRect>

#include "win16/user/user_types.h"

namespace win16::user::controls {

struct OwnerDrawnRow {
    UINT type;   // ODT_LISTBOX or ODT_COMBOBOX
    int item;    // the row's index, or -1 for none
    DWORD data;  // the row's item data
    UINT state;  // ODS_ flags
    RECT rect;   // where the owner draws, in the backing's device pixels
};

// Sends WM_DRAWITEM for row to the control's parent and paints what it drew
// at target (logical pixels) with painter. Nothing is painted when the
// backing cannot be made as large as the row.
void DrawOwnerRow(HWND control, const OwnerDrawnRow& row, QPainter& painter, const QRectF& target);
// The row height the parent gives in WM_MEASUREITEM, else fallback.
int MeasureOwnerRows(HWND control, UINT type, int fallback);

}  // namespace win16::user::controls
