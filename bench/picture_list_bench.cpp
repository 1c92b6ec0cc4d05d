// The picture list dialog's OK and open: a list of 499 entries stored with
// SavePictureList and loaded back with LoadPictureList.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "resources/string_ids.h"
#include "resources/string_table.h"
#include "settings/picture_list.h"
#include "settings/program.h"
#include "settings/resource_texts.h"
#include "win16/kernel/cp932.h"
#include "win16/kernel/global_memory.h"
#include "win16/kernel/string_resource.h"

namespace {

// Gives one benchmark an empty settings directory and the program globals that the list functions
// work with. It has to exist before the first SavePictureList or LoadPictureList call, so both
// benchmarks build it first.
class ScratchHome {
public:
    ScratchHome() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "mirtea-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            root_ = pattern;
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        // The order matters: LoadString looks the product name up in the table registered for this
        // module, so the table and ProgramInstance must both be in place before it.
        win16::RegisterStringTable(win16::ProgramModule(), resources::StringTable());
        ProgramInstance = win16::ProgramModule();
        LoadString(ProgramInstance, resources::IDS_PRODUCT_NAME, ProductName, sizeof ProductName);
        LoadResourceTexts();
    }
    ~ScratchHome() {
        // The error_code overload reports a failed removal instead of throwing, since an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::string root_;
};

// Builds the list in a zero-filled global block (GHND). The caller owns it and hands it back
// through FreePictureList.
PictureList FullList() {
    PictureList list;
    HGLOBAL block = GlobalAlloc(GHND, MaxPictures * sizeof(PictureEntry));
    list.records = static_cast<PictureEntry*>(GlobalLock(block));
    list.count = MaxPictures;
    for (int i = 0; i < MaxPictures; ++i) {
        std::string path;
        if (!win16::Utf8ToCp932("/home/user/写真/旅行/picture_" + std::to_string(i) + ".fif",
                                path)) {
            break;
        }
        // The path is code page 932 text, where each of the four kanji takes two bytes, so entry
        // 498 is 36 bytes plus its terminator.
        std::strcpy(list.records[i].path, path.c_str());
        // Effects repeat in order: entry EffectCount gets effect 0 again.
        list.records[i].effect = static_cast<Effect>(i % EffectCount);
    }
    return list;
}

void BM_SavePictureList499(benchmark::State& state) {
    ScratchHome home;
    PictureList list = FullList();
    for (auto _ : state) {
        if (SavePictureList(list) != 0)
            state.SkipWithError("SavePictureList failed");
    }
    FreePictureList(list);
}
BENCHMARK(BM_SavePictureList499)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_LoadPictureList499(benchmark::State& state) {
    ScratchHome home;
    PictureList list = FullList();
    // The list is stored once, outside the timed loop. An error reported here keeps the loop from
    // running.
    if (SavePictureList(list) != 0)
        state.SkipWithError("SavePictureList failed");
    FreePictureList(list);
    for (auto _ : state) {
        PictureList loaded;
        if (LoadPictureList(loaded) != MaxPictures)
            state.SkipWithError("short list");
        // Every load fills a fresh PictureList, so it is freed within the iteration, and the time
        // includes that.
        FreePictureList(loaded);
    }
}
BENCHMARK(BM_LoadPictureList499)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
