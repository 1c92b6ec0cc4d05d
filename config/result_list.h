#pragma once

// The configuration dialog's list: empty when the picture list dialog opens,
// filled from its rows on OK, stored by the configuration dialog.

#include <span>

#include "config/working_list.h"
#include "settings/picture_list.h"

struct ResultList {
    PictureList list;
    // Set when the rows were copied whole. A list that could not be filled
    // stays unfilled, so that it is never stored over the user's list.
    BOOL filled = FALSE;
};

// Fills result with the records rows name, in row order, in fresh zero-filled
// storage; no rows give 0 records and no storage. FALSE, with result empty and
// unfilled, when storage cannot be had or a row names no record of working.
BOOL CollectRowsInto(ResultList& result, const WorkingList& working,
                     std::span<const RecordRef> rows);

// Frees the list's storage and leaves it empty and unfilled.
void ReleaseResultList(ResultList& result);
