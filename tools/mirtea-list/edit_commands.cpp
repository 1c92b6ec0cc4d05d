// `add` and `clear`: the list loaded, changed and stored in one transaction,
// so that a saver or another tool writing meanwhile loses nothing.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "settings/picture_list.h"
#include "settings/resource_texts.h"
#include "tools/common/effect_argument.h"
#include "tools/mirtea-list/commands.h"
#include "tools/mirtea-list/terminal_text.h"
#include "win16/kernel/cp932.h"
#include "win16/kernel/global_memory.h"
#include "win16/kernel/profile.h"
#include "win16/kernel/text.h"

namespace mirtea_list {

namespace {

const char* FitText(EntryFit fit) {
    switch (fit) {
        case EntryFit::Fits:
            break;
        case EntryFit::TooLong:
            return "its stored form, a comma and the effect name pass the 255 bytes the show "
                   "reads";
        case EntryFit::Comma:
            return "the path holds a comma, which would end it when read";
        case EntryFit::LineBreak:
            return "the path holds a line break";
        case EntryFit::LeadingBlank:
            return "the path starts with a blank, which reading drops";
    }
    return "the entry reads back whole";
}

// Why the stored form of a path would not open the file named, or nullptr.
// A file that is not there cannot be checked, so it is refused too.
const char* OpensOtherFile(const char* fs_path, const std::string& stored, std::string& why) {
    struct stat named, found;
    if (stat(fs_path, &named) != 0) {
        why = std::string("cannot be opened: ") + std::strerror(errno);
        return why.c_str();
    }
    std::string reopened;
    if (!win16::PathToFileSystem(stored, reopened) || stat(reopened.c_str(), &found) != 0 ||
        found.st_dev != named.st_dev || found.st_ino != named.st_ino)
        return "the stored name would not open this file again";
    return nullptr;
}

// The stored paths of the arguments, or a message for each that cannot be
// stored whole and false.
bool ConvertPaths(int argc, char** argv, Effect effect, std::vector<std::string>& paths) {
    bool usable = true;
    for (int i = 0; i < argc; ++i) {
        std::string stored;
        std::string why;
        const char* problem = nullptr;
        if (argv[i][0] == 0)
            problem = "the path is empty";
        else if (!win16::PathFromFileSystem(argv[i], stored))
            problem = "the name cannot be stored";
        else if (EntryFit fit = CheckEntry(stored.c_str(), effect); fit != EntryFit::Fits)
            problem = FitText(fit);
        else
            problem = OpensOtherFile(argv[i], stored, why);
        if (problem != nullptr) {
            std::fprintf(stderr, "mirtea-list: %s: %s\n", argv[i], problem);
            usable = false;
        }
        paths.push_back(stored);
    }
    return usable;
}

// Grows the block as the add dialog does: unlock, resize, lock again.
bool Grow(PictureList& list, int total) {
    HGLOBAL block = list.records ? GlobalHandle(list.records) : 0;
    const DWORD bytes = static_cast<DWORD>(total) * sizeof(PictureEntry);
    if (block == 0) {
        block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
        list.records = static_cast<PictureEntry*>(block ? GlobalLock(block) : nullptr);
        return list.records != nullptr;
    }
    GlobalUnlock(block);
    HGLOBAL grown = GlobalReAlloc(block, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
    list.records = static_cast<PictureEntry*>(GlobalLock(grown != 0 ? grown : block));
    return grown != 0;
}

int NoMemory(PictureList& list) {
    FreePictureList(list);
    std::fprintf(stderr, "mirtea-list: not enough memory for the picture list\n");
    return 1;
}

// Stored entries that would no longer read back whole, which a save would
// leave out: named, and nothing is changed.
void ReportRefused(const PictureList& list, const std::vector<int>& refused) {
    for (int number : refused) {
        std::fprintf(stderr, "mirtea-list: entry %d (%s) would not read back whole\n", number,
                     Utf8(list.records[number - 1].path).c_str());
    }
    std::fprintf(stderr, "mirtea-list: nothing was changed\n");
}

}  // namespace

int Add(int argc, char** argv) {
    Effect effect = 0;
    if (argc < 2 || !tools::ParseEffect(argv[0], effect))
        return Usage();
    std::vector<std::string> paths;
    if (!ConvertPaths(argc - 1, argv + 1, effect, paths))
        return 1;

    win16::ProfileTransaction transaction(SettingsFile);
    PictureList list;
    if (LoadPictureList(list) < 0)
        return NoMemory(list);
    const int total = list.count + static_cast<int>(paths.size());
    if (total > MaxPictures) {
        std::fprintf(stderr, "mirtea-list: the list holds at most %d pictures\n", MaxPictures);
        FreePictureList(list);
        return 1;
    }
    if (!Grow(list, total))
        return NoMemory(list);
    for (const std::string& path : paths) {
        PictureEntry& record = list.records[list.count++];
        lstrcpyn(record.path, path.c_str(), sizeof record.path);
        record.effect = effect;
    }
    std::vector<int> refused;
    const int result = SavePictureList(list, &refused);
    if (result > 0)
        ReportRefused(list, refused);
    FreePictureList(list);
    if (result != 0) {
        transaction.Discard();
        if (result < 0)
            ReportWriteFailure();
        return 1;
    }
    if (!transaction.Commit()) {
        ReportWriteFailure();
        return 1;
    }
    return 0;
}

int Clear() {
    PictureList empty;
    if (SavePictureList(empty) != 0) {
        ReportWriteFailure();
        return 1;
    }
    return 0;
}

}  // namespace mirtea_list
