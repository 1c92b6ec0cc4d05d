#pragma once

// The picture list: a count and one numbered key per picture in the settings
// section, each the picture's path, a comma and its effect's name. The
// configuration side loads it whole into a PictureList and stores it whole;
// the show reads entries one at a time from the file.

#include <vector>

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

// Why a picture's entry would not read back whole, or EntryFits.
enum class EntryFit {
    Fits,
    TooLong,       // path, comma and effect name pass the 255 bytes a reader takes
    Comma,         // a comma would end the path when read
    LineBreak,     // no value can hold one
    LeadingBlank,  // blanks at the start of a value are dropped when read
};

// Whether an entry of path and effect (0..13) reads back as it was stored.
// An empty path is the empty record, which is stored as it is.
EntryFit CheckEntry(LPCSTR path, Effect effect);

// Replaces the stored list with list, all at once: keys of a longer old list
// disappear, the resume position stays. A record whose entry would not read
// back whole (CheckEntry) is not stored; the records after it move up, and
// refused, when given, receives the numbers (from 1) of those left out.
// Returns 0 when every record was stored, the number left out when some were,
// or -1 when the settings file could not be written (it is then left as it
// was; win16::LastProfileError tells why).
int SavePictureList(const PictureList& list, std::vector<int>* refused = nullptr);

// What the show makes of a stored entry value, which it reads as a 255-byte
// value and splits at commas in place: the path, and its effect (13, drawn at
// random, for a name that is none of the thirteen).
enum class ShowEntryKind {
    Picture,       // shown with its effect
    Empty,         // missing key or empty value: skipped
    NoPath,        // nothing but commas: skipped
    NoEffectName,  // no comma and effect name after the path: skipped
};
struct ShowEntry {
    ShowEntryKind kind = ShowEntryKind::Empty;
    LPSTR path = nullptr;         // within the value
    LPSTR effect_name = nullptr;  // within the value
    Effect effect = EffectRandom;
};
ShowEntry ReadShowEntry(LPSTR value);

// Unlocks and frees the list's block and leaves the list empty.
void FreePictureList(PictureList& list);

// Forms the key of entry number (from 1): string 620 followed by the number.
void FormatEntryKey(int number, LPSTR buffer, int size);
