#pragma once

// The picture list: a count and one numbered key per picture in the settings
// section, each the picture's path, a comma and its effect's name. The
// configuration side loads it whole into a PictureList and stores it whole;
// the show reads entries one at a time from the file.

#include "settings/effect_table.h"
#include "win16/kernel/types.h"

// One picture. The path holds a stored value's 255 bytes whole.
struct PictureEntry {
    char path[256];
    Effect effect;  // 0..12
};

// count records in one movable global block, kept locked while the list
// lives; the block's handle is found again from the pointer (GlobalHandle).
// A list with count 0 has no block.
struct PictureList {
    std::int16_t count = 0;
    PictureEntry* records = nullptr;
};

inline constexpr int MaxPictures = 499;
// The size of the buffer a stored entry is read into.
inline constexpr int EntryValueSize = 256;

// Fills list from the settings file and returns its count. A stored count
// below 0 loads as an empty list, one above 499 as its first 499 entries.
// Returns -1, with the list empty, when its block cannot be had.
int LoadPictureList(PictureList& list);

// Replaces the stored list with list, all at once: keys of a longer old list
// disappear, the resume position stays. Returns 0, or -1 when the settings
// file could not be written (it is then left as it was).
int SavePictureList(const PictureList& list);

// Unlocks and frees the list's block and leaves the list empty.
void FreePictureList(PictureList& list);

// Forms the key of entry number (from 1): string 620 followed by the number.
void FormatEntryKey(int number, LPSTR buffer, int size);
