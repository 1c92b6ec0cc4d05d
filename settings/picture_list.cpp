/*
 * Moves the picture list between the settings file and memory. LoadPictureList reads the count,
 * allocates one zeroed block and has ParseEntry split the values into records; SavePictureList
 * deletes the old keys and writes the records that pass CheckEntry, all inside one transaction.
 * ReadShowEntry takes a single value already read, and treats an unknown effect name differently
 * from ParseEntry. LoadResourceTexts has to run before loading or saving, because the file and
 * section names come from its buffers.
 */
#include "settings/picture_list.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "resources/string_ids.h"
#include "settings/program.h"
#include "settings/resource_texts.h"
#include "settings/settings.h"
#include "win16/kernel/global_memory.h"
#include "win16/kernel/profile.h"
#include "win16/kernel/string_resource.h"
#include "win16/kernel/text.h"

namespace {

// Entry keys are the key text of string 620 and a number of up to five digits.
constexpr int EntryKeySize = KeyNameSize + 8;

void LoadCountKey(char (&key)[KeyNameSize]) {
    LoadString(ProgramInstance, resources::IDS_COUNT_KEY, key, sizeof key);
}

// Splits value in place, so the caller's buffer is changed. A missing part ends the parse early
// and leaves the rest of record as it was; LoadPictureList passes zeroed records, so these keep an
// empty path or effect 0.
void ParseEntry(LPSTR value, PictureEntry& record) {
    char* context = nullptr;
    char* path = AnsiStrTok(value, ",", &context);
    if (path == nullptr)
        return;
    lstrcpyn(record.path, path, sizeof record.path);
    char* name = AnsiStrTok(nullptr, ",", &context);
    if (name == nullptr)
        return;
    // A name that is no effect's (the random choice among them) loads as
    // effect 0: the configuration side has no random effect per entry.
    record.effect = static_cast<Effect>(std::max(FindEffect(name), 0));
}

}  // namespace

void FormatEntryKey(int number, LPSTR buffer, int size) {
    char base[KeyNameSize];
    LoadString(ProgramInstance, resources::IDS_ENTRY_KEY, base, sizeof base);
    wsprintf({buffer, static_cast<std::size_t>(size)}, "%s%d", base, number);
}

void FreePictureList(PictureList& list) {
    if (list.records != nullptr) {
        HGLOBAL block = GlobalHandle(list.records);
        // The lock taken in LoadPictureList is released before the block is freed.
        GlobalUnlock(block);
        GlobalFree(block);
    }
    list.count = 0;
    list.records = nullptr;
}

int LoadPictureList(PictureList& list) {
    // The old block goes first, since its pointer is the one way back to its handle and is
    // overwritten below.
    FreePictureList(list);

    char key[KeyNameSize];
    LoadCountKey(key);
    int count = GetPrivateProfileInt(SettingsSection, key, 0, SettingsFile);
    count = std::clamp(count, 0, MaxPictures);
    if (count == 0)
        return 0;

    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT,
                                static_cast<DWORD>(count) * sizeof(PictureEntry));
    auto* records = static_cast<PictureEntry*>(block != 0 ? GlobalLock(block) : nullptr);
    if (records == nullptr) {
        if (block != 0)
            GlobalFree(block);
        return -1;
    }
    // From here the list owns the block, and FreePictureList is what releases it.
    list.count = static_cast<std::int16_t>(count);
    list.records = records;

    // One read of the file serves every entry, and they all come from the
    // same version of it.
    win16::ProfileBatch batch(SettingsFile);
    char entry_key[EntryKeySize];
    char value[EntryValueSize];
    for (int i = 1; i <= count; ++i) {
        // Keys count from 1 and records from 0, so entry 1 fills records[0].
        FormatEntryKey(i, entry_key, sizeof entry_key);
        GetPrivateProfileString(SettingsSection, entry_key, "", value, sizeof value, SettingsFile);
        ParseEntry(value, records[i - 1]);
    }
    return count;
}

EntryFit CheckEntry(LPCSTR path, Effect effect) {
    if (path[0] == 0)
        return EntryFit::Fits;
    if (AnsiStrChr(path, ',') != nullptr)
        return EntryFit::Comma;
    if (std::strpbrk(path, "\r\n") != nullptr)
        return EntryFit::LineBreak;
    if (path[0] == ' ' || path[0] == '\t')
        return EntryFit::LeadingBlank;
    char name[EffectNameSize];
    int name_length = LoadEffectName(effect, name, sizeof name);
    // The buffer's last byte is for the terminator. With an 8-byte name, a path of 246 bytes just
    // fits: 246 + 1 + 8 = 255.
    if (lstrlen(path) + 1 + name_length > EntryValueSize - 1)
        return EntryFit::TooLong;
    return EntryFit::Fits;
}

int SavePictureList(const PictureList& list, std::vector<int>* refused) {
    if (refused != nullptr)
        refused->clear();
    char key[KeyNameSize];
    LoadCountKey(key);
    // The old count and the keys it names are those of the file this replaces:
    // no other writer comes between, and everything lands at once or not at all.
    win16::ProfileTransaction transaction(SettingsFile);
    int old = GetPrivateProfileInt(SettingsSection, key, 0, SettingsFile);

    bool written = true;
    char entry_key[EntryKeySize];
    // The old count is not clamped as in loading, so keys numbered above 499 are deleted too. A
    // null value deletes the key.
    for (int i = 1; i <= old; ++i) {
        FormatEntryKey(i, entry_key, sizeof entry_key);
        // The write stands left of && so that it still runs after an earlier one has failed.
        written =
            WritePrivateProfileString(SettingsSection, entry_key, nullptr, SettingsFile) && written;
    }

    char name[EffectNameSize];
    int stored = 0;
    int left_out = 0;
    for (int i = 1; i <= list.count; ++i) {
        const PictureEntry& record = list.records[i - 1];
        // A record holds 0..13; anything else would store a name no reader knows.
        Effect effect = record.effect >= 0 && record.effect <= EffectRandom ? record.effect : 0;
        // The length is bounded by the array, so a path filling all 256 bytes without a terminator
        // is not read past its end.
        std::string path(record.path, strnlen(record.path, sizeof record.path));
        if (CheckEntry(path.c_str(), effect) != EntryFit::Fits) {
            ++left_out;
            if (refused != nullptr)
                refused->push_back(i);
            continue;
        }
        LoadEffectName(effect, name, sizeof name);
        std::string value = path + "," + name;
        // The number advances for stored records alone. If record 2 of 3 is refused, record 3
        // becomes entry 2, the count is written as 2 and the result is 1.
        FormatEntryKey(++stored, entry_key, sizeof entry_key);
        written =
            WritePrivateProfileString(SettingsSection, entry_key, value.c_str(), SettingsFile) &&
            written;
    }
    char number[8];
    wsprintf(number, "%d", stored);
    written = WritePrivateProfileString(SettingsSection, key, number, SettingsFile) && written;

    if (!written) {
        // The failed write's reason stays in LastProfileError.
        transaction.Discard();
        return -1;
    }
    if (!transaction.Commit())
        return -1;
    return left_out;
}

ShowEntry ReadShowEntry(LPSTR value) {
    ShowEntry entry;
    if (value[0] == '\0')
        return entry;
    LPSTR context = nullptr;
    entry.path = AnsiStrTok(value, ",", &context);
    if (entry.path == nullptr) {
        entry.kind = ShowEntryKind::NoPath;
        return entry;
    }
    entry.effect_name = AnsiStrTok(nullptr, ",", &context);
    if (entry.effect_name == nullptr) {
        entry.kind = ShowEntryKind::NoEffectName;
        return entry;
    }
    entry.kind = ShowEntryKind::Picture;
    int effect = FindEffect(entry.effect_name);
    // An unknown name becomes the random effect here, where ParseEntry turns it into effect 0.
    entry.effect = effect < 0 ? EffectRandom : Effect(effect);
    return entry;
}
