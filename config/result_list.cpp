/*
 * Copies the rows' records into storage that a ResultList owns, and frees that storage. The old
 * contents go first, and list and filled are set only after the last copy, so each failure on the
 * way leaves the result empty and unfilled.
 */
#include "config/result_list.h"

#include <cstring>

#include "win16/kernel/global_memory.h"

void ReleaseResultList(ResultList& result) {
    FreePictureList(result.list);
    result.filled = FALSE;
}

BOOL CollectRowsInto(ResultList& result, const WorkingList& working,
                     std::span<const RecordRef> rows) {
    ReleaseResultList(result);
    if (rows.size() > static_cast<std::size_t>(MaxPictures))
        return FALSE;
    // Every reference is checked before anything is allocated, so the copying loop below can use
    // Find's result without a test.
    for (RecordRef ref : rows) {
        if (working.Find(ref) == nullptr)
            return FALSE;
    }
    if (rows.empty()) {
        result.filled = TRUE;
        return TRUE;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT,
                                static_cast<DWORD>(rows.size() * sizeof(PictureEntry)));
    auto* records = static_cast<PictureEntry*>(block != 0 ? GlobalLock(block) : nullptr);
    if (records == nullptr) {
        if (block != 0)
            GlobalFree(block);
        return FALSE;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PictureEntry* record = working.Find(rows[i]);
        std::memcpy(records[i].path, record->path, sizeof records[i].path);
        records[i].effect = record->effect;
    }
    // The block stays locked, since records points straight into it.
    result.list.records = records;
    result.list.count = static_cast<std::int16_t>(rows.size());
    result.filled = TRUE;
    return TRUE;
}
