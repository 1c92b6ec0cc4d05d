// `show`: the settings as the saver loads them, and each picture entry as the
// show will take it (shown with its effect, drawn at random, or skipped and
// why), beside the text the file stores.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "resources/string_ids.h"
#include "settings/picture_list.h"
#include "settings/program.h"
#include "settings/resource_texts.h"
#include "settings/settings.h"
#include "tools/mirtea-list/commands.h"
#include "tools/mirtea-list/terminal_text.h"
#include "win16/kernel/profile.h"
#include "win16/kernel/string_resource.h"

namespace mirtea_list {

namespace {

// No value holds a line end, so this default tells a missing key.
constexpr const char* Missing = "\n";

int ReadNumber(UINT key_string, int default_value) {
    char key[KeyNameSize];
    LoadString(ProgramInstance, key_string, key, sizeof key);
    return GetPrivateProfileInt(SettingsSection, key, default_value, SettingsFile);
}

void PrintSettings() {
    LoadSettings();
    std::string path;
    if (!win16::ProfilePath(SettingsFile, path))
        path = "(none)";
    std::printf("settings file: %s\n", path.c_str());
    std::printf("password protection: %d\nblack background: %d\nwait: %d s\n", PasswordOn,
                BlackBackground, WaitSeconds);
    std::printf("random effects: %d\nsound: %d (%s)\nvolume: %d\n", RandomEffects, SoundOn,
                Utf8(SoundFile).c_str(), Volume);
}

// What the show does with an entry, from the value as it reads it (at most
// 255 bytes).
std::string Outcome(char (&value)[EntryValueSize]) {
    ShowEntry entry = ReadShowEntry(value);
    switch (entry.kind) {
        case ShowEntryKind::Empty:
            return "skipped: no entry";
        case ShowEntryKind::NoPath:
            return "skipped: no path";
        case ShowEntryKind::NoEffectName:
            return "skipped: no comma and effect name after the path";
        case ShowEntryKind::Picture:
            break;
    }
    if (entry.effect == EffectRandom)
        return "random: \"" + Utf8(entry.effect_name) + "\" is no effect name";
    return EffectName(entry.effect);
}

void PrintEntry(int number, std::vector<char>& stored) {
    char key[KeyNameSize + 8];
    FormatEntryKey(number, key, sizeof key);
    // The show's own read, into the buffer size it uses.
    char value[EntryValueSize];
    GetPrivateProfileString(SettingsSection, key, "", value, sizeof value, SettingsFile);
    GetPrivateProfileString(SettingsSection, key, Missing, stored.data(),
                            static_cast<int>(stored.size()), SettingsFile);
    const bool missing = std::strcmp(stored.data(), Missing) == 0;
    const bool cut = !missing && std::strlen(stored.data()) > std::strlen(value);
    std::string outcome = Outcome(value);
    if (cut)
        outcome += " (the stored text passes 255 bytes and is read cut)";
    std::printf("%03d\t%s\t%s\n", number, outcome.c_str(),
                missing ? "(missing)" : Utf8(stored.data()).c_str());
}

}  // namespace

int Show() {
    PrintSettings();
    // Every entry from the same version of the file.
    win16::ProfileBatch batch(SettingsFile);
    const int stored_count = ReadNumber(resources::IDS_COUNT_KEY, 0);
    const int count = std::clamp(stored_count, 0, MaxPictures);
    int next = ReadNumber(resources::IDS_NEXT_INDEX_KEY, 1);
    if (next < 1 || next > count)
        next = 1;
    std::printf("pictures: %d", count);
    if (stored_count != count)
        std::printf(" (stored: %d; the show takes 0 to %d)", stored_count, MaxPictures);
    std::printf("\nnext show starts at: %d\n", next);
    std::printf("entries as the show takes them:\n");
    std::vector<char> stored(65536);
    for (int i = 1; i <= count; ++i)
        PrintEntry(i, stored);
    return 0;
}

int Effects() {
    for (Effect effect = 0; effect <= EffectRandom; ++effect)
        std::printf("%2d\t%s\n", effect, EffectName(effect).c_str());
    return 0;
}

}  // namespace mirtea_list
