/*
 * Builds the dialog's list of places and finds which of them holds a given path. FindPlaces
 * gathers candidates from the root, the home directory, the XDG user directories and the media
 * mounts, and passes each to Add, which drops those that do not exist, cannot be converted or are
 * already listed. Paths are in file-system bytes until Add turns them into the stored form, which
 * is also what PlaceOf compares.
 */
#include "win16/commdlg/places.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "win16/kernel/cp932.h"
#include "win16/kernel/home_directory.h"

namespace win16::commdlg {
namespace {

// Lets unique_ptr close the directory on every return; it is not called for a null pointer.
struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace
namespace {

// stat follows links, so a link to a directory counts and a broken one does not.
bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A file that cannot be opened reads as empty, which later means that no directory is named.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string UserDir(const std::string& key, const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // The variable counts only when it holds an absolute path; unset, empty or relative, it gives
    // way to .config in the home directory.
    const std::string base =
        config != nullptr && config[0] == '/' ? std::string(config) : home + "/.config";
    return detail::UserDirFromFile(ReadFile(base + "/user-dirs.dirs"), key, home);
}

std::vector<std::string> Subdirectories(const std::string& path) {
    std::vector<std::string> found;
    std::unique_ptr<DIR, DirCloser> dir(opendir(path.c_str()));
    if (dir == nullptr)
        return found;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        // The test for a leading dot also drops "." and "..".
        if (!name.empty() && name[0] != '.' && IsDirectory(path + "/" + name))
            found.push_back(name);
    }
    // readdir promises no order, so sorting keeps the rows steady between runs.
    std::sort(found.begin(), found.end());
    return found;
}

std::string UserName() {
    const char* user = std::getenv("USER");
    return user != nullptr ? std::string(user) : std::string();
}

// Mounted media: /media/NAME, /media/USER/NAME and /run/media/USER/NAME.
std::vector<std::string> MediaMounts() {
    std::vector<std::string> mounts;
    const std::string user = UserName();
    for (const std::string& name : Subdirectories("/media")) {
        // A directory named after the user holds mounts and is not one itself: for user "u",
        // /media/u/disk is listed and /media/u is not.
        if (!user.empty() && name == user) {
            for (const std::string& inner : Subdirectories("/media/" + name))
                mounts.push_back("/media/" + name + "/" + inner);
        } else {
            mounts.push_back("/media/" + name);
        }
    }
    if (!user.empty())
        for (const std::string& name : Subdirectories("/run/media/" + user))
            mounts.push_back("/run/media/" + user + "/" + name);
    return mounts;
}

// The label is utf8_label followed by fs_name, which may hold any bytes.
void Add(std::vector<Place>& places, const std::string& utf8_label, const std::string& fs_name,
         const std::string& fs_path) {
    // UserDir reports an unset directory as an empty path, which ends here.
    if (fs_path.empty() || !IsDirectory(fs_path))
        return;
    Place place;
    std::string name;
    if (!Utf8ToCp932(utf8_label, place.label) || !PathFromFileSystem(fs_name, name) ||
        !PathFromFileSystem(fs_path, place.path))
        return;
    place.label += name;
    // The first place with a given path wins, so the order of calls in FindPlaces decides which
    // label stays.
    for (const Place& other : places)
        if (other.path == place.path)
            return;
    places.push_back(place);
}

// "/media/disk" gives "disk"; a path ending in a slash gives an empty name.
std::string LastComponent(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

namespace detail {

std::string UserDirFromFile(const std::string& contents, const std::string& key,
                            const std::string& home) {
    std::istringstream lines(contents);
    std::string line;
    while (std::getline(lines, line)) {
        // The key must start the line and be followed directly by "=", so comment lines and longer
        // keys are passed over. The first line that fits settles the answer, even when its value
        // is unusable.
        if (line.rfind(key + "=", 0) != 0)
            continue;
        std::string value = line.substr(key.size() + 1);
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            return {};
        value = value.substr(1, value.size() - 2);
        // The 5 is the length of "$HOME": with home "/home/u", "$HOME/Music" becomes
        // "/home/u/Music".
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        // The file names the home directory itself for a directory unset.
        if (value.empty() || value[0] != '/' || value == home || value == home + "/")
            return {};
        return value;
    }
    return {};
}

}  // namespace detail

std::vector<Place> FindPlaces() {
    std::vector<Place> places;
    Add(places, "/", "", "/");
    const std::string home = HomeDirectory();
    if (!home.empty()) {
        Add(places, "ホーム: ", LastComponent(home), home);
        Add(places, "ピクチャ", "", UserDir("XDG_PICTURES_DIR", home));
        Add(places, "ミュージック", "", UserDir("XDG_MUSIC_DIR", home));
    }
    for (const std::string& mount : MediaMounts())
        Add(places, "メディア: ", LastComponent(mount), mount);
    return places;
}

int PlaceOf(const std::vector<Place>& places, const std::string& path) {
    int best = -1;
    std::size_t best_length = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::string& base = places[i].path;
        // A bare prefix is not enough: "/home/u" holds "/home/u/a" but not "/home/user". The root
        // already ends in a slash, so it holds every absolute path.
        const bool inside =
            path.rfind(base, 0) == 0 &&
            (path.size() == base.size() || base.back() == '/' || path[base.size()] == '/');
        // The longest base wins: for "/home/u/a", "/home/u" beats "/".
        if (inside && (best < 0 || base.size() > best_length)) {
            best = static_cast<int>(i);
            best_length = base.size();
        }
    }
    return best;
}

}  // namespace win16::commdlg
