/*
 * Expands each argument into file paths, depth first. Add makes the path absolute, then hands a
 * folder to Search or passes anything else on unchecked; Search lists one folder in sorted order
 * and calls itself on the folders inside when recursion is on. The visited set and the hidden
 * count last across calls to Add, so they cover all arguments together.
 */
#include "tools/mirtea-list/picture_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tools/mirtea-list/stored_name.h"
#include "tools/mirtea-list/terminal_text.h"

namespace mirtea_list {

namespace {

// Names as a file manager sorts them: letters without regard to case,
// everything else by its bytes.
std::string Folded(std::string name) {
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return name;
}

bool NameBefore(const std::string& a, const std::string& b) {
    const std::string fa = Folded(a);
    const std::string fb = Folded(b);
    // "A.png" and "a.png" fold to the same name; the raw bytes then settle their order, so it does
    // not depend on how the folder lists them.
    return fa != fb ? fa < fb : a < b;
}

// The names in folder, sorted, without "." and ".."; false, with errno
// kept, when it cannot be read.
bool ListFolder(const std::string& folder, std::vector<std::string>& names) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // is cleared first.
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    const int error = errno;
    closedir(dir);
    errno = error;
    std::sort(names.begin(), names.end(), NameBefore);
    return error == 0;
}

}  // namespace

// Device and inode name a folder whatever path or link led to it. It is recorded before its
// contents are searched, which is what ends a cycle.
bool PictureSearch::FirstVisit(const struct stat& folder) {
    return visited_.insert({folder.st_dev, folder.st_ino}).second;
}

void PictureSearch::Add(const std::string& argument, std::vector<std::string>& files) {
    if (argument.empty()) {
        SaySkipped(argument, "the path is empty");
        return;
    }
    const std::string path = AbsolutePath(argument);
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        if (FirstVisit(info))
            Search(path, files);
        else
            SaySkipped(path, "a folder already searched");
        return;
    }
    // Anything else is left to the checks, which say why it is no picture.
    files.push_back(path);
}

void PictureSearch::Search(const std::string& folder, std::vector<std::string>& files) {
    std::vector<std::string> names;
    if (!ListFolder(folder, names)) {
        SaySkipped(folder, std::string("the folder cannot be read: ") + std::strerror(errno));
        // A listing that broke off partway still has names, and those are searched.
        if (names.empty())
            return;
    }
    const std::string prefix = folder == "/" ? folder : folder + "/";
    for (const std::string& name : names) {
        if (name[0] == '.') {
            ++hidden_;
            continue;
        }
        const std::string path = prefix + name;
        struct stat info;
        if (stat(path.c_str(), &info) != 0) {
            SaySkipped(path, std::string("cannot be opened: ") + std::strerror(errno));
            continue;
        }
        if (!S_ISDIR(info.st_mode)) {
            files.push_back(path);
            continue;
        }
        // Without -r the folder is not marked as visited, so a later argument that names it is
        // still searched.
        if (!recursive_)
            SaySkipped(path, "a folder (-r takes the pictures in folders inside folders)");
        else if (!FirstVisit(info))
            SaySkipped(path, "a folder already searched (a link back to it)");
        else
            Search(path, files);
    }
}

}  // namespace mirtea_list
