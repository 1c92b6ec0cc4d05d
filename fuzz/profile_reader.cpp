// Feeds arbitrary bytes to the profile reader as a settings file, then makes
// one write and checks that it changed only what it was asked to: every other
// key reads back as before, and the lines around the edit stay as they were.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "win16/kernel/profile.h"
#include "win16/kernel/profile_file.h"
#include "win16/kernel/text.h"

namespace {

constexpr const char* kFile = "fuzz.ini";
// Enough of a file to find faults in, few enough to keep every run quick.
constexpr std::size_t kMaxSections = 32;
constexpr std::size_t kMaxKeys = 32;
// No value can hold a line end, so this default tells a missing key.
constexpr const char* kMissing = "\n";

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "profile invariant broken: %s\n", what);
        std::abort();
    }
}

// The settings directory, made once in memory-backed storage when there is
// some, since every run writes the file.
const std::string& SettingsPath() {
    static const std::string path = [] {
        std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/mirtea-fuzz-XXXXXX";
        Check(mkdtemp(pattern.data()) != nullptr, "scratch directory");
        setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
        std::string directory = pattern + "/mirtea";
        Check(mkdir(directory.c_str(), 0700) == 0, "settings directory");
        static std::string scratch = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratch, ignored);
        });
        return directory + "/" + kFile;
    }();
    return path;
}

void WriteRaw(std::string_view bytes) {
    int fd = open(SettingsPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Check(fd >= 0, "open the input file");
    Check(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
          "write the input file");
    close(fd);
}

std::string ReadRaw() {
    std::string bytes;
    int fd = open(SettingsPath().c_str(), O_RDONLY | O_CLOEXEC);
    Check(fd >= 0, "open the written file");
    char chunk[65536];
    for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, static_cast<std::size_t>(got));
    close(fd);
    return bytes;
}

// A listing read into a buffer of exactly size bytes, so that a write past it
// is caught.
std::vector<std::string> List(const char* section, std::size_t size) {
    std::vector<char> buffer(size);
    int length = GetPrivateProfileString(section, nullptr, "unused", buffer.data(),
                                         static_cast<int>(size), kFile);
    Check(length >= 0 && static_cast<std::size_t>(length) < size, "listing length");
    Check(buffer[size - 1] == 0, "listing ends in NUL");
    std::vector<std::string> names;
    for (std::size_t at = 0; at < size && buffer[at] != 0;) {
        std::string name(buffer.data() + at);
        at += name.size() + 1;
        Check(at < size, "listing ends in two NULs");
        names.push_back(std::move(name));
    }
    return names;
}

std::string Value(const char* section, const char* key, std::size_t size) {
    std::vector<char> buffer(size);
    int length = GetPrivateProfileString(section, key, kMissing, buffer.data(),
                                         static_cast<int>(size), kFile);
    std::string value(buffer.data());
    Check(static_cast<std::size_t>(length) == value.size(), "value length");
    return value;
}

struct Entry {
    std::string section;
    std::string key;
    std::string value;
};

std::vector<std::string> Lines(std::string_view bytes) {
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    return lines;
}

std::string Trim(std::string text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && blank(text[start]))
        ++start;
    return text.substr(start);
}

// The change one write made must sit in one place: apart from a common head
// and tail of lines, at most one old line went and at most three came.
void CheckOneEdit(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    Check(before.size() - head - tail <= 1, "a write changed more than one line");
    Check(after.size() - head - tail <= 3, "a write added more than three lines");
}

// A deletion only takes lines away.
void CheckOnlyRemoved(const std::vector<std::string>& before,
                      const std::vector<std::string>& after) {
    std::size_t at = 0;
    for (const std::string& line : after) {
        while (at < before.size() && before[at] != line)
            ++at;
        Check(at < before.size(), "a deletion added or changed a line");
        ++at;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    WriteRaw(input);
    const std::size_t room = size + 16;

    // Every listing in a small buffer too: cut at a whole name, never past it.
    List(nullptr, 1 + (size > 0 ? data[0] % 24 : 0));
    std::vector<std::string> sections = List(nullptr, room);
    if (sections.size() > kMaxSections)
        sections.resize(kMaxSections);

    std::vector<Entry> seen;
    for (const std::string& section : sections) {
        List(section.c_str(), 1 + (size > 1 ? data[1] % 24 : 0));
        std::vector<std::string> keys = List(section.c_str(), room);
        if (keys.size() > kMaxKeys)
            keys.resize(kMaxKeys);
        for (const std::string& key : keys) {
            std::string value = Value(section.c_str(), key.c_str(), room);
            Check(value != kMissing, "a listed key has no value");
            // A value cut to a small buffer ends on a character boundary.
            std::string cut = Value(section.c_str(), key.c_str(), 4);
            Check(value.compare(0, cut.size(), cut) == 0, "a cut value is its start");
            int number = GetPrivateProfileInt(section.c_str(), key.c_str(), 99999, kFile);
            Check(number == 99999 || (number >= -32768 && number <= 32767), "number range");
            seen.push_back({section, key, std::move(value)});
        }
    }
    // Names straight from the input, however odd.
    std::string odd(input.substr(0, 12));
    odd = odd.substr(0, odd.find('\0'));
    const std::string odd_value = Value(odd.c_str(), odd.c_str(), room);
    GetPrivateProfileInt(odd.c_str(), odd.c_str(), 0, kFile);

    // A batch looks values up in an index of its own: it must find what the
    // single reads found, under every spelling of the names.
    {
        win16::ProfileBatch batch(kFile);
        for (const Entry& entry : seen) {
            std::string section = entry.section;
            std::string key = entry.key;
            Check(Value(section.c_str(), key.c_str(), room) == entry.value, "a batch read");
            AnsiLower(section.data());
            AnsiUpper(key.data());
            Check(Value(section.c_str(), key.c_str(), room) == entry.value,
                  "a batch read in another case");
        }
        Check(Value(odd.c_str(), odd.c_str(), room) == odd_value, "a batch read of odd names");
        batch.Discard();
    }

    // One write, chosen by the last byte.
    const Entry* first = seen.empty() ? nullptr : &seen.front();
    std::string section = first != nullptr ? first->section : "fuzz section";
    std::string key;
    const char* value = "fuzz value";
    bool delete_section = false;
    switch (size > 0 ? data[size - 1] % 6 : 0) {
        case 0:
            key = first != nullptr ? first->key : "fuzz key";
            break;
        case 1:
            key = "fuzz key";
            break;
        case 2:
            section = "fuzz section";
            key = "fuzz key";
            break;
        case 3:
            key = first != nullptr ? first->key : "fuzz key";
            value = nullptr;
            break;
        case 4:
            key = odd.empty() ? "k" : odd;
            break;
        default:
            delete_section = true;
            break;
    }
    std::vector<std::string> before = Lines(input);
    BOOL written = WritePrivateProfileString(section.c_str(),
                                             delete_section ? nullptr : key.c_str(), value, kFile);
    std::string now = ReadRaw();
    if (!written) {
        Check(now == input, "a refused write changed the file");
        Check(win16::LastProfileError() != win16::ProfileError::None, "a refusal says no reason");
        return 0;
    }
    Check(now.size() <= win16::profile::MaxFileSize, "a write passed the size limit");
    if (now != input) {
        for (std::size_t at = now.find('\n'); at != std::string::npos; at = now.find('\n', at + 1))
            Check(at > 0 && now[at - 1] == '\r', "a rewritten file has CRLF line ends");
        Check(now.empty() || (now.size() >= 2 && now.compare(now.size() - 2, 2, "\r\n") == 0),
              "a rewritten file ends in CRLF");
    }
    std::vector<std::string> after = Lines(now);
    if (value == nullptr || delete_section) {
        CheckOnlyRemoved(before, after);
    } else {
        CheckOneEdit(before, after);
    }

    std::string trimmed_section = Trim(section);
    std::string trimmed_key = Trim(key);
    for (const Entry& entry : seen) {
        bool in_section = lstrcmpi(entry.section.c_str(), trimmed_section.c_str()) == 0;
        if (in_section && (delete_section || lstrcmpi(entry.key.c_str(), trimmed_key.c_str()) == 0))
            continue;
        Check(Value(entry.section.c_str(), entry.key.c_str(), room + 64) == entry.value,
              "another key changed");
    }
    if (delete_section) {
        Check(List(section.c_str(), room + 64).empty(), "a deleted section has keys");
    } else {
        std::string stored = Value(section.c_str(), key.c_str(), room + 64);
        Check(stored == (value != nullptr ? value : kMissing), "the written key reads back");
    }
    return 0;
}
