#pragma once

// The picture list dialog (template 150): one owner-drawn row per picture of
// its WorkingList (number, effect name, path), with adding, deleting, a new
// effect for the selected rows, dragging (drag_list.h), select all and the
// random-effect mode. OK copies the rows, in their order, into the caller's
// ResultList; nothing reaches the settings file from here.

#include "config/result_list.h"
#include "config/working_list.h"
#include "win16/user/owner_draw.h"
#include "win16/user/user_types.h"

// The dialog's program-wide state, from WM_INITDIALOG until it ends.
extern ResultList* DialogResultList;  // the creation parameter
extern WorkingList DialogWorkingList;
// The list box's procedure before SSDRAGLISTSUBPROC; the subclass goes on to it.
extern WNDPROC PreviousListProc;
// The row's number and effect name end here: 4u and 20u, u the average
// character width.
extern int RowTabStops[2];

BOOL PVXSETIMAGESDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Fills result from the rows, in row order; FALSE, with result unfilled,
// when its storage cannot be had.
BOOL CollectRows(HWND dialog, ResultList& result);
// Deletes the selected rows and their records.
void DeleteSelectedRows(HWND dialog);
// Gives the selected rows' records effect and repaints those rows at once.
void ApplyEffectToSelection(HWND dialog, Effect effect);
// After records were appended to DialogWorkingList from index old on: a row
// for each, those the only selected rows, and the buttons brought up to date.
void ShowAddedRows(HWND dialog, int old);

void DrawPictureRow(const DRAWITEMSTRUCT& draw);
void DrawRowText(const DRAWITEMSTRUCT& draw);
// The row's text: its number (index + 1) in three digits, a tab, the effect's
// name, a tab, the path. The number, the longest name and a 255-byte path fit.
inline constexpr int RowTextSize = 3 + 1 + 14 + 1 + 255 + 1;
int FormatRowText(int index, const PictureEntry& record, char (&text)[RowTextSize]);
