#pragma once

// The picture list dialog's own list. Each row of the dialog names one record
// through a reference that stays valid while the record lives, whatever other
// records are added or removed meanwhile; the rows' order, not the records',
// is the order of the list.

#include <vector>

#include "settings/picture_list.h"

// A record's reference, as a row's item data holds it; 0 names no record.
using RecordRef = LONG;

class WorkingList {
public:
    WorkingList() = default;
    WorkingList(const WorkingList&) = delete;
    WorkingList& operator=(const WorkingList&) = delete;
    ~WorkingList() { Release(); }

    // Replaces the records with the stored list; returns their number, or -1
    // (the list then empty) when memory runs out.
    int Load();
    // Frees every record.
    void Release();

    int Count() const { return list_.count; }
    // The reference of record index, in the order records were loaded and
    // appended; 0 for an index out of range.
    RecordRef RefAt(int index) const;
    // The record ref names; nullptr for 0 or a removed record.
    PictureEntry* Find(RecordRef ref);
    const PictureEntry* Find(RecordRef ref) const;

    // Appends a record of path (cut to the record's size without splitting a
    // double-byte character) and effect; its reference, or 0 when the list
    // holds MaxPictures records already or memory runs out.
    RecordRef Append(LPCSTR path, Effect effect);
    // Removes the record ref names; FALSE when it names none.
    BOOL Remove(RecordRef ref);

    // The records as a PictureList, in record order.
    const PictureList& Records() const { return list_; }

private:
    int IndexOf(RecordRef ref) const;

    PictureList list_;
    std::vector<RecordRef> refs_;  // refs_[i] names list_.records[i]
    RecordRef next_ref_ = 1;
};
