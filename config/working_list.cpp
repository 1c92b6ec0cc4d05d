/*
 * Keeps picture records in one locked global block, with a parallel vector of references that
 * identify them. Loading, appending and removing change both together, so index i means the same
 * record in each. A lookup searches the references and then points into the block; such a pointer
 * holds only until the next append, removal or release, while the reference lasts as long as its
 * record.
 */
#include "config/working_list.h"

#include <algorithm>
#include <cstring>

#include "win16/kernel/global_memory.h"
#include "win16/kernel/text.h"

namespace {

// Makes room for count records in list's block, keeping those it has; the
// block stays locked, as a PictureList's block always is.
bool Reserve(PictureList& list, int count) {
    const DWORD bytes = static_cast<DWORD>(count) * sizeof(PictureEntry);
    if (list.records == nullptr) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
        list.records = static_cast<PictureEntry*>(block != 0 ? GlobalLock(block) : nullptr);
        if (list.records == nullptr && block != 0)
            GlobalFree(block);
        return list.records != nullptr;
    }
    HGLOBAL block = GlobalHandle(list.records);
    // Unlocked so that the block may move while it grows.
    GlobalUnlock(block);
    const bool grown = GlobalReAlloc(block, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT) != 0;
    // Locked again even when growing failed, because the old block and its records still exist
    // then.
    list.records = static_cast<PictureEntry*>(GlobalLock(block));
    return grown && list.records != nullptr;
}

}  // namespace

int WorkingList::Load() {
    Release();
    const int count = LoadPictureList(list_);
    if (count < 0)
        return -1;
    // next_ref_ runs on from earlier loads, so a reference from before this one does not name a
    // new record.
    for (int i = 0; i < list_.count; ++i)
        refs_.push_back(next_ref_++);
    return count;
}

void WorkingList::Release() {
    FreePictureList(list_);
    refs_.clear();
}

RecordRef WorkingList::RefAt(int index) const {
    return index >= 0 && index < list_.count ? refs_[static_cast<std::size_t>(index)] : 0;
}

int WorkingList::IndexOf(RecordRef ref) const {
    if (ref == 0)
        return -1;
    auto found = std::find(refs_.begin(), refs_.end(), ref);
    return found != refs_.end() ? static_cast<int>(found - refs_.begin()) : -1;
}

PictureEntry* WorkingList::Find(RecordRef ref) {
    const int index = IndexOf(ref);
    return index >= 0 ? &list_.records[index] : nullptr;
}

const PictureEntry* WorkingList::Find(RecordRef ref) const {
    const int index = IndexOf(ref);
    return index >= 0 ? &list_.records[index] : nullptr;
}

RecordRef WorkingList::Append(LPCSTR path, Effect effect) {
    if (list_.count >= MaxPictures || !Reserve(list_, list_.count + 1))
        return 0;
    PictureEntry& record = list_.records[list_.count];
    // After a removal this slot can still hold old bytes, so it is cleared first.
    record = PictureEntry{};
    if (path != nullptr)
        lstrcpyn(record.path, path, sizeof record.path);
    record.effect = effect;
    ++list_.count;
    refs_.push_back(next_ref_++);
    return refs_.back();
}

BOOL WorkingList::Remove(RecordRef ref) {
    const int index = IndexOf(ref);
    if (index < 0)
        return FALSE;
    PictureEntry* records = list_.records;
    // Closes the gap: removing index 1 of 4 records moves 4 - 1 - 1 = 2 records down by one.
    std::memmove(records + index, records + index + 1,
                 sizeof(PictureEntry) * static_cast<std::size_t>(list_.count - index - 1));
    refs_.erase(refs_.begin() + index);
    if (--list_.count == 0)
        FreePictureList(list_);
    return TRUE;
}
