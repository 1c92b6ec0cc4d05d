/*
 * Turns the list entry at NextIndex into a decoded picture in Pending. ReadNextEntry has ReadEntry
 * build the numbered key, parse the settings text and call the decoder that IsFractalPath picks,
 * then moves the position on. Failures come back as result codes, so a caller can simply call
 * again to try the following entry.
 */
#include "engine/read_next_entry.h"

#include <string>

#include "engine/pending_picture.h"
#include "engine/result_codes.h"
#include "engine/show_position.h"
#include "platform/companion.h"
#include "platform/skip_report.h"
#include "resources/string_ids.h"
#include "settings/effect_table.h"
#include "settings/picture_list.h"
#include "settings/program.h"
#include "settings/resource_texts.h"
#include "settings/settings.h"
#include "win16/kernel/profile.h"
#include "win16/kernel/string_resource.h"
#include "win16/kernel/text.h"

namespace {

// Said once per entry and run; a file that fails to decode says why itself.
int BadEntry(const char* why) {
    platform::ReportSkipped("list entry " + std::to_string(unsigned(std::uint16_t(NextIndex))),
                            why);
    return ResultBadEntry;
}

int ReadEntry() {
    char base[KeyNameSize];
    LoadString(ProgramInstance, resources::IDS_ENTRY_KEY, base, sizeof base);
    char key[KeyNameSize + 8];
    wsprintf(key, "%s%u", base, unsigned(std::uint16_t(NextIndex)));
    char value[EntryValueSize];
    GetPrivateProfileString(SettingsSection, key, "", value, sizeof value, SettingsFile);
    const ShowEntry entry = ReadShowEntry(value);
    switch (entry.kind) {
        case ShowEntryKind::Empty:
            return BadEntry("it is missing or empty");
        case ShowEntryKind::NoPath:
            return BadEntry("it names no picture");
        case ShowEntryKind::NoEffectName:
            return BadEntry("it has no effect name after its path");
        case ShowEntryKind::Picture:
            break;
    }
    const LPCSTR path = entry.path;

    // A picture read ahead and never staged is not kept twice.
    ReleasePendingPicture();
    const int kind = IsFractalPath(path);
    Pending.kind = std::int16_t(kind);
    Pending.palette = 0;
    if (kind == 1)
        Pending.handle = PxDecodeFractal(path, &Pending.palette, 0);
    else
        Pending.handle = PxLoadBitmapFile(path, &Pending.palette);
    if (Pending.handle == 0) {
        // With no handle there is nothing to stage, but this still drops a palette the decoder may
        // have set and puts kind back to 0.
        ReleasePendingPicture();
        return ResultNoPicture;
    }
    Pending.effect = entry.effect;
    return ResultOk;
}

}  // namespace

int ReadNextEntry() {
    const int result = ReadEntry();
    // The position moves on after a failure too, so a bad entry is passed over instead of being
    // read again. With PictureCount 3, entry 3 gives 4, which wraps to 1.
    NextIndex = std::int16_t(NextIndex + 1);
    if (NextIndex > PictureCount)
        NextIndex = 1;
    return result;
}

int IsFractalPath(LPCSTR path) {
    if (path == nullptr)
        return ResultBadEntry;
    char copy[EntryValueSize];
    // The tokenizer writes into its text, so it works on a copy. PIC.FIF yields FIF and 1, but
    // A.B.FIF yields B and 0.
    lstrcpyn(copy, path, sizeof copy);
    LPSTR context = nullptr;
    if (AnsiStrTok(copy, ".", &context) == nullptr)
        return ResultBadEntry;
    LPCSTR extension = AnsiStrTok(nullptr, ".", &context);
    if (extension == nullptr)
        return ResultBadEntry;
    return lstrcmpi(extension, "FIF") == 0 ? 1 : 0;
}
