// `set`: the settings the configuration dialog and the sound dialog store,
// each value checked as those dialogs check it, and all of one run stored in
// one transaction: every value lands, or none.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sound_output.h"
#include "resources/string_ids.h"
#include "settings/program.h"
#include "settings/resource_texts.h"
#include "settings/settings.h"
#include "settings/wait_table.h"
#include "tools/mirtea-list/commands.h"
#include "tools/mirtea-list/stored_name.h"
#include "tools/mirtea-list/terminal_text.h"
#include "win16/kernel/cp932.h"
#include "win16/kernel/profile.h"
#include "win16/kernel/string_resource.h"

namespace mirtea_list {

namespace {

// One key to store: its string and the code page 932 value.
struct Change {
    unsigned key;
    std::string value;
};

int SetUsage(std::FILE* to = stderr) {
    std::fprintf(
        to,
        "usage: mirtea-list set KEY VALUE [KEY VALUE...]\n"
        "Stores settings as the configuration dialog does, all of them or none.\n"
        "  wait WAIT          the time each picture stands: すぐ 10秒 15秒 30秒 1分 2分 3分\n"
        "                     4分 5分, or the same in seconds (0 10 15 30 60 120 180\n"
        "                     240 300)\n"
        "  background COLOUR  black or white (黒 or 白): what the pictures go out to\n"
        "  random on|off      every picture with an effect drawn at random\n"
        "  sound-file FILE    the wave file played during the show; \"\" for none\n"
        "  sound on|off       whether it plays (on needs a sound file)\n"
        "  volume LEVEL       0 (off) to 5\n");
    return 2;
}

// The index of the wait step named by its label or its seconds, or -1.
int WaitStep(const std::string& text) {
    std::string cp932;
    if (win16::Utf8ToCp932(text, cp932)) {
        char label[WaitLabelSize];
        for (int index = 0; index < WaitStepCount; ++index) {
            LoadString(ProgramInstance, WaitTable[index].label, label, sizeof label);
            if (cp932 == label)
                return index;
        }
    }
    char* end = nullptr;
    const long seconds = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != 0)
        return -1;
    for (int index = 0; index < WaitStepCount; ++index) {
        if (WaitTable[index].seconds == seconds)
            return index;
    }
    return -1;
}

// 1 or 0 for a text among yes (or no), else -1.
int Flag(const std::string& text, std::initializer_list<const char*> yes,
         std::initializer_list<const char*> no) {
    for (const char* word : yes) {
        if (text == word)
            return 1;
    }
    for (const char* word : no) {
        if (text == word)
            return 0;
    }
    return -1;
}

// The stored form of a sound file, or empty with why set. The value is read
// back whole only without blanks at its ends (reading drops them).
std::string SoundFileValue(const std::string& fs_path, std::string& why) {
    if ((why = platform::WaveFileRefusal(fs_path)) != "")
        return {};
    std::string stored = StoredName(fs_path, why);
    if (stored.empty())
        return {};
    if (stored.size() >= sizeof SoundFile)
        why = "its stored form passes the " + std::to_string(sizeof SoundFile - 1) +
              " bytes the show reads";
    else if (stored.find_first_of("\r\n") != std::string::npos)
        why = "the path holds a line break";
    else if (stored.back() == ' ' || stored.back() == '\t')
        why = "the path ends in a blank, which reading drops";
    return why.empty() ? stored : std::string();
}

// The change one KEY VALUE asks for; false, said on stderr, when the value
// is none the dialogs would store.
bool ParseChange(const std::string& key, const std::string& value, std::vector<Change>& changes,
                 int& sound_file_given) {
    const auto refuse = [&](const std::string& why) {
        std::fprintf(stderr, "mirtea-list: set %s \"%s\": %s\n", key.c_str(), value.c_str(),
                     why.c_str());
        return false;
    };
    if (key == "wait") {
        const int step = WaitStep(value);
        if (step < 0)
            return refuse("no wait step (see: mirtea-list set --help)");
        char label[WaitLabelSize];
        LoadString(ProgramInstance, WaitTable[step].label, label, sizeof label);
        changes.push_back({resources::IDS_WAIT_KEY, label});
    } else if (key == "background") {
        const int black = Flag(value, {"black", "黒"}, {"white", "白"});
        if (black < 0)
            return refuse("black or white (黒 or 白)");
        changes.push_back({resources::IDS_BLACK_BACKGROUND_KEY, std::to_string(black)});
    } else if (key == "random" || key == "sound") {
        const int on = Flag(value, {"on", "1"}, {"off", "0"});
        if (on < 0)
            return refuse("on or off");
        changes.push_back(
            {key == "random" ? resources::IDS_RANDOM_EFFECTS_KEY : resources::IDS_SOUND_ON_KEY,
             std::to_string(on)});
    } else if (key == "volume") {
        char* end = nullptr;
        const long level = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != 0 || level < 0 || level > MaxVolume)
            return refuse("a level from 0 (off) to " + std::to_string(MaxVolume));
        changes.push_back({resources::IDS_VOLUME_KEY, std::to_string(level)});
    } else if (key == "sound-file") {
        std::string stored;
        if (!value.empty()) {
            std::string why;
            const std::string path = AbsolutePath(value);
            stored = SoundFileValue(path, why);
            if (stored.empty())
                return refuse(path + ": " + why);
        }
        sound_file_given = stored.empty() ? 0 : 1;
        changes.push_back({resources::IDS_SOUND_FILE_KEY, stored});
    } else {
        std::fprintf(stderr, "mirtea-list: set: no setting \"%s\"\n", key.c_str());
        return false;
    }
    return true;
}

// Whether a sound switched on has a sound file to play, from this run or
// stored before: the show loads sound as off without one.
bool SoundHasFile(const std::vector<Change>& changes, int sound_file_given) {
    bool on = false;
    for (const Change& change : changes) {
        if (change.key == resources::IDS_SOUND_ON_KEY)
            on = change.value == "1";
    }
    if (!on || sound_file_given == 1)
        return true;
    if (sound_file_given == 0)
        return false;
    char key[KeyNameSize];
    char stored[sizeof SoundFile];
    LoadString(ProgramInstance, resources::IDS_SOUND_FILE_KEY, key, sizeof key);
    GetPrivateProfileString(SettingsSection, key, "", stored, sizeof stored, SettingsFile);
    return stored[0] != 0;
}

}  // namespace

int Set(int argc, char** argv) {
    if (argc == 1 && std::string(argv[0]) == "--help") {
        SetUsage(stdout);
        return 0;
    }
    if (argc == 0 || argc % 2 != 0)
        return SetUsage();
    std::vector<Change> changes;
    int sound_file_given = -1;  // -1 not given, 0 emptied, 1 a file
    bool usable = true;
    for (int i = 0; i < argc; i += 2)
        usable = ParseChange(argv[i], argv[i + 1], changes, sound_file_given) && usable;
    if (!usable) {
        std::fprintf(stderr, "mirtea-list: nothing was changed\n");
        return 1;
    }

    win16::ProfileTransaction transaction(SettingsFile);
    if (!SoundHasFile(changes, sound_file_given)) {
        transaction.Discard();
        std::fprintf(stderr,
                     "mirtea-list: set sound on: no sound file is set (give sound-file FILE); "
                     "nothing was changed\n");
        return 1;
    }
    for (const Change& change : changes) {
        char key[KeyNameSize];
        LoadString(ProgramInstance, UINT(change.key), key, sizeof key);
        // An emptied sound file is no key at all, as a fresh file has it.
        const char* value = change.key == resources::IDS_SOUND_FILE_KEY && change.value.empty()
                                ? nullptr
                                : change.value.c_str();
        if (!WritePrivateProfileString(SettingsSection, key, value, SettingsFile)) {
            transaction.Discard();
            ReportWriteFailure();
            return 1;
        }
    }
    if (!transaction.Commit()) {
        ReportWriteFailure();
        return 1;
    }
    return 0;
}

}  // namespace mirtea_list
