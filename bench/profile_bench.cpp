// The picture list's use of the settings file: 499 entries and their count
// written, then read back, one call at a time and inside a ProfileBatch.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "win16/kernel/cp932.h"
#include "win16/kernel/profile.h"

namespace {

constexpr int kEntries = 499;
constexpr const char* kFile = "bench.ini";
constexpr const char* kSection = "Mirtea";

// Throws when the text has no code page 932 form, so a key or value is never used half converted.
std::string Cp932(const std::string& utf8) {
    std::string out;
    if (!win16::Utf8ToCp932(utf8, out))
        throw std::runtime_error("no code page 932 form: " + utf8);
    return out;
}

// keys[i] belongs to values[i]; both hold kEntries items, and index 0 is the entry numbered 1.
struct Entries {
    std::string count_key;
    std::vector<std::string> keys;
    std::vector<std::string> values;
};

// Built on the first call and shared by every later one, so writing and reading use the same
// bytes. For i = 7 the key is 組み合わせ7 and the value /home/user/写真/picture_007.fif,ブロック, stored at
// index 6.
const Entries& TheEntries() {
    static const Entries entries = [] {
        Entries made;
        made.count_key = Cp932("組み合わせ数");
        for (int i = 1; i <= kEntries; ++i) {
            char path[64];
            std::snprintf(path, sizeof path, "picture_%03d.fif", i);
            made.keys.push_back(Cp932("組み合わせ" + std::to_string(i)));
            made.values.push_back(Cp932("/home/user/写真/" + std::string(path) + ",ブロック"));
        }
        return made;
    }();
    return entries;
}

// A scratch settings directory for one benchmark, on the temporary file
// system the tests use (so the replace pays for real flushes to disk).
class ScratchSettings {
public:
    ScratchSettings() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "mirtea-bench-XXXXXX").string();
        // mkdtemp writes the directory's real name over the X's in place, which is why pattern
        // must be a writable copy.
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        // The old value is copied before setenv replaces it. An empty optional means the variable
        // was not set, which differs from being set to an empty text.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            saved_ = old;
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    }
    ~ScratchSettings() {
        // Puts the environment back as it was found, so the next benchmark starts from the
        // caller's settings directory.
        if (saved_) {
            setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        std::filesystem::remove_all(root_);
    }
    // Removing a file that is not there is no error, so this also works before the first write.
    void RemoveFile() const { std::filesystem::remove(root_ + "/mirtea/" + kFile); }

private:
    std::string root_;
    std::optional<std::string> saved_;
};

// Makes 500 calls, the count and then the 499 entries, each naming the file afresh. Whether a
// ProfileBatch is alive around them is up to the caller.
void WriteEntries() {
    const Entries& entries = TheEntries();
    bool written = WritePrivateProfileString(kSection, entries.count_key.c_str(),
                                             std::to_string(kEntries).c_str(), kFile);
    for (int i = 0; i < kEntries; ++i) {
        // The call stands to the left of && so that it is made even after an earlier one failed;
        // the other way round, the remaining writes would be skipped.
        written = WritePrivateProfileString(kSection, entries.keys[i].c_str(),
                                            entries.values[i].c_str(), kFile) &&
                  written;
    }
    if (!written)
        throw std::runtime_error("a write failed");
}

void ReadEntries() {
    const Entries& entries = TheEntries();
    char value[256];
    // The count read from the file drives the loop, as a missing key gives 0 and no reads.
    int count = GetPrivateProfileInt(kSection, entries.count_key.c_str(), 0, kFile);
    for (int i = 0; i < count; ++i) {
        GetPrivateProfileString(kSection, entries.keys[i].c_str(), "", value, sizeof value, kFile);
        benchmark::DoNotOptimize(value);
    }
    // value still holds the last entry read, so it is compared with the last one written. The
    // count is tested first, so value is not looked at when nothing was read into it.
    if (count != kEntries || entries.values.back() != value)
        throw std::runtime_error("the entries did not read back");
}

void BM_ProfileWriteKeyByKey(benchmark::State& state) {
    ScratchSettings scratch;
    for (auto _ : state) {
        // Each pass starts without the file, so all passes add new keys instead of replacing those
        // of the pass before. The removal is not timed.
        state.PauseTiming();
        scratch.RemoveFile();
        state.ResumeTiming();
        WriteEntries();
    }
}

void BM_ProfileWriteBatch(benchmark::State& state) {
    ScratchSettings scratch;
    for (auto _ : state) {
        state.PauseTiming();
        scratch.RemoveFile();
        state.ResumeTiming();
        // Created after timing resumes and committed before the iteration ends, so the batch's own
        // costs are counted along with the writes.
        win16::ProfileBatch batch(kFile);
        WriteEntries();
        if (!batch.Commit())
            throw std::runtime_error("the batch did not commit");
    }
}

void BM_ProfileReadKeyByKey(benchmark::State& state) {
    ScratchSettings scratch;
    // One untimed write supplies the file that all iterations read.
    WriteEntries();
    for (auto _ : state)
        ReadEntries();
}

void BM_ProfileReadBatch(benchmark::State& state) {
    ScratchSettings scratch;
    WriteEntries();
    for (auto _ : state) {
        // A new batch for each pass, so every iteration pays for opening one. Nothing is written
        // through it, hence no Commit.
        win16::ProfileBatch batch(kFile);
        ReadEntries();
    }
}

// Iterations are fixed so that the runs that flush to disk take seconds.
BENCHMARK(BM_ProfileWriteKeyByKey)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileWriteBatch)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileReadKeyByKey)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileReadBatch)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
