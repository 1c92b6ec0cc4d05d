#pragma once

// The add-pictures dialog: chooses picture files and appends a record for
// each to the list, with one effect or with effects drawn at random.

#include "config/working_list.h"
#include "win16/user/user_types.h"

// 1 when records were appended to list, else 0.
int AddPictures(HWND dialog, WorkingList& list);
