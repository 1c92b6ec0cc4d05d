#pragma once

// The add-pictures dialog: the file dialog with the program's template 130
// and hook, appending the chosen files to the picture list dialog's list
// with one effect or with effects drawn at random.

#include "config/working_list.h"
#include "win16/user/user_types.h"

// The list being appended to, for the hook and AppendSelectedFiles; set by
// AddPictures for the time of its call.
extern WorkingList* AddTarget;
// 1 while the working notice is to stay.
extern std::int16_t WorkingNoticeActive;
// Ends the working notice.
inline constexpr UINT WorkingNoticeDone = 0x0400 + 101;

// Shows the file dialog over dialog for appending to list. 1 when it ended
// with OK and list holds a record; 0 for ｷｬﾝｾﾙ; 1 too, with nothing shown or
// appended, when the request cannot be had.
int AddPictures(HWND dialog, WorkingList& list);

UINT PVXSETBITMAPSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Appends the files selected in the dialog's file list to AddTarget, at most
// up to MaxPictures records; the new number of records.
int AppendSelectedFiles(HWND dialog);

BOOL SSWORKINGDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The next random effect: differs from the two drawn before it, which the
// caller keeps (before the first: -1 and the seed).
Effect DrawRandomEffect(Effect& before, Effect& before_that);
