// mirtea-list: looks at and edits the settings and the picture list from a
// terminal, through the same code the screen saver and its dialogs use.
//
//   mirtea-list show                      settings and pictures, as the show reads them
//   mirtea-list add EFFECT PATH...        appends pictures with one effect
//   mirtea-list clear                     empties the list
//   mirtea-list effects                   the effect names
//
// Text on the terminal is UTF-8; the settings file itself is code page 932.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "resources/string_ids.h"
#include "resources/string_table.h"
#include "settings/effect_table.h"
#include "settings/picture_list.h"
#include "settings/program.h"
#include "settings/resource_texts.h"
#include "settings/settings.h"
#include "tools/common/effect_argument.h"
#include "win16/kernel/cp932.h"
#include "win16/kernel/global_memory.h"
#include "win16/kernel/profile.h"
#include "win16/kernel/string_resource.h"
#include "win16/kernel/text.h"

namespace {

std::string Utf8(const char* cp932) {
    std::string out;
    if (!win16::Cp932ToUtf8(cp932, out))
        return "(not code page 932)";
    return out;
}

std::string EffectName(Effect effect) {
    char name[EffectNameSize];
    LoadEffectName(effect, name, sizeof name);
    return Utf8(name);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: mirtea-list show | effects | clear | add EFFECT PATH...\n"
                 "EFFECT is an effect name (see: mirtea-list effects) or its number.\n");
    return 2;
}

int Show() {
    LoadSettings();
    std::string path;
    if (!win16::ProfilePath(SettingsFile, path))
        path = "(none)";
    std::printf("settings file: %s\n", path.c_str());
    std::printf("password protection: %d\nblack background: %d\nwait: %d s\n", PasswordOn,
                BlackBackground, WaitSeconds);
    std::printf("random effects: %d\nsound: %d (%s)\nvolume: %d\n", RandomEffects, SoundOn,
                Utf8(SoundFile).c_str(), Volume);

    PictureList list;
    int count = LoadPictureList(list);
    if (count < 0) {
        std::fprintf(stderr, "mirtea-list: not enough memory for the picture list\n");
        return 1;
    }
    std::printf("pictures: %d\n", count);
    for (int i = 0; i < count; ++i) {
        std::printf("%03d\t%s\t%s\n", i + 1, EffectName(list.records[i].effect).c_str(),
                    Utf8(list.records[i].path).c_str());
    }
    FreePictureList(list);
    return 0;
}

int Effects() {
    for (Effect effect = 0; effect <= EffectRandom; ++effect) {
        std::printf("%2d\t%s\n", effect, EffectName(effect).c_str());
    }
    return 0;
}

int Add(int argc, char** argv) {
    Effect effect = 0;
    if (argc < 2 || !tools::ParseEffect(argv[0], effect))
        return Usage();

    PictureList list;
    if (LoadPictureList(list) < 0) {
        std::fprintf(stderr, "mirtea-list: not enough memory for the picture list\n");
        return 1;
    }
    std::vector<std::string> paths;
    char name[EffectNameSize];
    LoadEffectName(effect, name, sizeof name);
    for (int i = 1; i < argc; ++i) {
        std::string cp932;
        if (!win16::Utf8ToCp932(argv[i], cp932)) {
            std::fprintf(stderr, "mirtea-list: %s: the name has no code page 932 form\n", argv[i]);
            FreePictureList(list);
            return 1;
        }
        // The stored value (path, comma, effect name) must fit the 255 bytes
        // every reader takes, and a comma would split the path when read.
        if (cp932.size() + 1 + std::strlen(name) > EntryValueSize - 1 ||
            AnsiStrChr(cp932.c_str(), ',') != nullptr ||
            cp932.find_first_of("\r\n") != std::string::npos) {
            std::fprintf(stderr, "mirtea-list: %s: the path is too long or holds a comma\n",
                         argv[i]);
            FreePictureList(list);
            return 1;
        }
        paths.push_back(cp932);
    }
    if (list.count + static_cast<int>(paths.size()) > MaxPictures) {
        std::fprintf(stderr, "mirtea-list: the list holds at most %d pictures\n", MaxPictures);
        FreePictureList(list);
        return 1;
    }

    // Grow the block as the add dialog does: unlock, resize, lock again.
    int total = list.count + static_cast<int>(paths.size());
    HGLOBAL block = list.records ? GlobalHandle(list.records) : 0;
    if (block != 0) {
        GlobalUnlock(block);
        HGLOBAL grown = GlobalReAlloc(block, static_cast<DWORD>(total) * sizeof(PictureEntry),
                                      GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (grown != 0)
            block = grown;
        list.records = static_cast<PictureEntry*>(GlobalLock(block));
        if (grown == 0) {
            FreePictureList(list);
            std::fprintf(stderr, "mirtea-list: not enough memory for the picture list\n");
            return 1;
        }
    } else {
        block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT,
                            static_cast<DWORD>(total) * sizeof(PictureEntry));
        list.records = static_cast<PictureEntry*>(block ? GlobalLock(block) : nullptr);
        if (list.records == nullptr) {
            std::fprintf(stderr, "mirtea-list: not enough memory for the picture list\n");
            return 1;
        }
    }
    for (const std::string& path : paths) {
        PictureEntry& record = list.records[list.count++];
        lstrcpyn(record.path, path.c_str(), sizeof record.path);
        record.effect = effect;
    }
    int result = SavePictureList(list);
    FreePictureList(list);
    if (result != 0) {
        std::fprintf(stderr, "mirtea-list: the settings file cannot be written\n");
        return 1;
    }
    return 0;
}

int Clear() {
    PictureList empty;
    if (SavePictureList(empty) != 0) {
        std::fprintf(stderr, "mirtea-list: the settings file cannot be written\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    win16::RegisterStringTable(win16::ProgramModule(), resources::StringTable());
    tools::LoadProgramTexts();

    if (argc < 2)
        return Usage();
    std::string command = argv[1];
    if (command == "show")
        return Show();
    if (command == "effects")
        return Effects();
    if (command == "clear")
        return Clear();
    if (command == "add")
        return Add(argc - 2, argv + 2);
    return Usage();
}
