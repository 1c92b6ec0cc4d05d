// `add` and `clear`: the list loaded, changed and stored in one transaction,
// so that a saver or another tool writing meanwhile loses nothing.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "resources/string_ids.h"
#include "settings/picture_list.h"
#include "settings/program.h"
#include "settings/random_effect_draw.h"
#include "settings/resource_texts.h"
#include "settings/settings.h"
#include "tools/mirtea-list/add_arguments.h"
#include "tools/mirtea-list/commands.h"
#include "tools/mirtea-list/picture_check.h"
#include "tools/mirtea-list/picture_search.h"
#include "tools/mirtea-list/terminal_text.h"
#include "win16/kernel/global_memory.h"
#include "win16/kernel/profile.h"
#include "win16/kernel/string_resource.h"
#include "win16/kernel/text.h"

namespace mirtea_list {

namespace {

// The effect whose name is longest: an entry that fits with it fits with any
// effect drawn for it.
Effect LongestNamedEffect() {
    Effect longest = 0;
    int most = -1;
    for (Effect effect = 0; effect < EffectCount; ++effect) {
        char name[EffectNameSize];
        if (const int length = LoadEffectName(effect, name, sizeof name); length > most) {
            most = length;
            longest = effect;
        }
    }
    return longest;
}

int StoredCount() {
    char key[KeyNameSize];
    LoadString(ProgramInstance, resources::IDS_COUNT_KEY, key, sizeof key);
    return std::clamp(GetPrivateProfileInt(SettingsSection, key, 0, SettingsFile), 0, MaxPictures);
}

// A picture that passed the checks: where it is and what the list stores.
struct Taken {
    std::string fs_path;
    std::string stored;
};

// The pictures among files, in order, as many as room takes; the others are
// said to be skipped. next receives the index of the first file not looked at.
std::vector<Taken> CheckPictures(const std::vector<std::string>& files, Effect checked_effect,
                                 std::size_t room, std::size_t& next) {
    std::vector<Taken> taken;
    for (next = 0; next < files.size() && taken.size() < room; ++next) {
        std::string why;
        std::string stored = CheckPicture(files[next], checked_effect, why);
        if (stored.empty())
            SaySkipped(files[next], why);
        else
            taken.push_back({files[next], stored});
    }
    return taken;
}

void SayLeftOut(std::size_t count, const std::string& first) {
    if (count == 0)
        return;
    std::fprintf(stderr,
                 "mirtea-list: the list holds at most %d pictures: %zu more file%s not added, "
                 "from %s on\n",
                 MaxPictures, count, count == 1 ? " was" : "s were", first.c_str());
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
    AddRequest request;
    if (!ParseAdd(argc, argv, request))
        return Usage();

    // The pictures are looked at before the transaction, which would keep
    // every other writer waiting meanwhile; the count read now only bounds
    // how many are worth decoding.
    const std::size_t room = std::size_t(MaxPictures - StoredCount());
    if (room == 0) {
        std::fprintf(stderr,
                     "mirtea-list: the list holds %d pictures already, its most; "
                     "nothing was changed\n",
                     MaxPictures);
        return 1;
    }
    PictureSearch search(request.recursive);
    std::vector<std::string> files;
    for (const std::string& path : request.paths)
        search.Add(path, files);
    if (search.Hidden() > 0)
        std::fprintf(stderr, "mirtea-list: %d hidden file%s or folder%s passed over\n",
                     search.Hidden(), search.Hidden() == 1 ? "" : "s",
                     search.Hidden() == 1 ? "" : "s");
    std::size_t next = 0;
    const std::vector<Taken> taken =
        CheckPictures(files, request.random ? LongestNamedEffect() : request.effect, room, next);
    if (taken.empty()) {
        SayLeftOut(files.size() - next, next < files.size() ? files[next] : std::string());
        std::fprintf(stderr, "mirtea-list: no picture to add; nothing was changed\n");
        return 1;
    }

    win16::ProfileTransaction transaction(SettingsFile);
    PictureList list;
    if (LoadPictureList(list) < 0)
        return NoMemory(list);
    // Another writer may have added meanwhile.
    const std::size_t fit = std::min(taken.size(), std::size_t(MaxPictures - list.count));
    if (fit == 0) {
        FreePictureList(list);
        transaction.Discard();
        SayLeftOut(taken.size() + files.size() - next, taken[0].fs_path);
        std::fprintf(stderr, "mirtea-list: nothing was changed\n");
        return 1;
    }
    if (!Grow(list, list.count + int(fit)))
        return NoMemory(list);
    RandomEffectDraw draw;
    for (std::size_t i = 0; i < fit; ++i) {
        PictureEntry& record = list.records[list.count++];
        lstrcpyn(record.path, taken[i].stored.c_str(), sizeof record.path);
        record.effect = request.random ? draw.Next() : request.effect;
    }
    std::vector<int> refused;
    const int result = SavePictureList(list, &refused);
    if (result > 0)
        ReportRefused(list, refused);
    const int count = list.count;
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
    const std::size_t left = taken.size() - fit + (files.size() - next);
    SayLeftOut(left, fit < taken.size() ? taken[fit].fs_path : files[next]);
    std::printf("added %zu picture%s; the list holds %d\n", fit, fit == 1 ? "" : "s", count);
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
