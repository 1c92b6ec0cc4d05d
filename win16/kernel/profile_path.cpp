#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "win16/kernel/cp932.h"
#include "win16/kernel/profile.h"
#include "win16/kernel/text.h"

namespace {

std::string HomeFromUserDatabase() {
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> scratch(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        int error = getpwuid_r(getuid(), &entry, scratch.data(), scratch.size(), &found);
        if (error == ERANGE && scratch.size() < (std::size_t{1} << 20)) {
            scratch.resize(scratch.size() * 2);
            continue;
        }
        if (error != 0 || found == nullptr || found->pw_dir == nullptr)
            return {};
        return found->pw_dir;
    }
}

// The variable when it holds an absolute path, without trailing slashes.
std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    std::string path = value != nullptr && value[0] == '/' ? value : "";
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

}  // namespace

namespace win16 {

std::string SettingsDirectory() {
    std::string base = AbsoluteVariable("XDG_CONFIG_HOME");
    if (base.empty()) {
        // As for the Windows directory: $HOME when it is absolute, else the
        // user database.
        std::string home = AbsoluteVariable("HOME");
        if (home.empty())
            home = HomeFromUserDatabase();
        // A home directory that cannot be told leaves no place for settings.
        if (home.empty() || home.front() != '/')
            return {};
        while (home.size() > 1 && home.back() == '/')
            home.pop_back();
        base = (home == "/" ? "" : home) + "/.config";
    }
    return (base == "/" ? "" : base) + "/mirtea";
}

bool ProfilePath(LPCSTR file, std::string& fs_path) {
    fs_path.clear();
    if (file == nullptr || file[0] == 0)
        return false;
    std::string converted;
    if (!PathToFileSystem(file, converted) || converted.empty())
        return false;
    if (AnsiStrChr(file, '/') != nullptr) {
        fs_path = std::move(converted);
        return true;
    }
    std::string directory = SettingsDirectory();
    if (directory.empty())
        return false;
    fs_path = directory + "/" + converted;
    return true;
}

}  // namespace win16
