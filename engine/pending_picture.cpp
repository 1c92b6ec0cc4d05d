/*
 * Holds the one picture read ahead of staging and frees it by the means its kind needs.
 */
#include "engine/pending_picture.h"

#include "win16/gdi/object_calls.h"
#include "win16/kernel/global_memory.h"

PendingPicture Pending;
Effect PreviousEffect = 0;
Effect EarlierEffect = 0;

void ReleasePendingPicture() {
    if (Pending.handle != 0) {
        if (Pending.kind == 1) {
            // GlobalUnlock returns non-zero while locks remain, so the loop undoes them all before
            // the block is freed.
            while (GlobalUnlock(Pending.handle)) {
            }
            GlobalFree(Pending.handle);
        } else {
            DeleteObject(Pending.handle);
        }
    }
    if (Pending.palette != 0)
        DeleteObject(Pending.palette);
    Pending = PendingPicture{};
}
