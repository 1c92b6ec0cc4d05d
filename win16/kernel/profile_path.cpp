
/*
 * Turns the file name a profile call gives into a file-system path. A name holding a slash is used
 * as converted, while a bare name is placed in the settings directory. That directory comes from
 * the environment or, failing that, the home directory.
 */
#include <cstdlib>
#include <string>

#include "win16/kernel/cp932.h"
#include "win16/kernel/home_directory.h"
#include "win16/kernel/profile.h"
#include "win16/kernel/text.h"

namespace {

// The variable when it holds an absolute path, without trailing slashes.
std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    std::string path = value != nullptr && value[0] == '/' ? value : "";
    // Stops at one character so that the root stays "/"; SettingsDirectory then drops it before
    // joining, which gives "/mirtea" and not "//mirtea".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

}  // namespace

namespace win16 {

std::string SettingsDirectory() {
    std::string base = AbsoluteVariable("XDG_CONFIG_HOME");
    if (base.empty()) {
        // A home directory that cannot be told leaves no place for settings.
        std::string home = HomeDirectory();
        if (home.empty())
            return {};
        base = (home == "/" ? "" : home) + "/.config";
    }
    return (base == "/" ? "" : base) + "/mirtea";
}

bool ProfilePath(LPCSTR file, std::string& fs_path) {
    // Cleared first, so a false return leaves the caller an empty path.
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
