/*
 * Reads a directory into stored-form names for the dialog's lists, and fetches the current
 * directory in that layer's own form. Entries that cannot be examined or stored are left out
 * without failing the listing.
 */
#include "win16/commdlg/directory_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

#include "win16/kernel/cp932.h"
#include "win16/kernel/directories.h"

namespace win16::commdlg {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

bool ListDirectory(const std::string& fs_directory, const NamePatterns& patterns,
                   DirectoryListing& listing) {
    // Cleared first, so a directory that cannot be opened leaves an empty listing.
    listing = {};
    std::unique_ptr<DIR, DirCloser> dir(opendir(fs_directory.c_str()));
    if (dir == nullptr)
        return false;
    // The descriptor belongs to dir and is closed with it; fstatat uses it to resolve bare entry
    // names.
    const int dir_fd = dirfd(dir.get());
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.')
            continue;
        struct stat info {};
        // Links are followed: one to a directory is listed as a directory, a broken one is
        // skipped.
        if (fstatat(dir_fd, name.c_str(), &info, 0) != 0)
            continue;
        std::string stored;
        if (!PathFromFileSystem(name, stored))
            continue;
        if (S_ISDIR(info.st_mode))
            listing.directories.push_back(stored);
        else if (S_ISREG(info.st_mode) && patterns.Matches(name))
            listing.files.push_back(stored);
    }
    return true;
}

std::string CurrentDirectory() {
    const DWORD needed = GetCurrentDirectory(0, nullptr);
    if (needed == 0)
        return {};
    std::string path(needed, '\0');
    const DWORD length = GetCurrentDirectory(needed, path.data());
    // The first call's size includes the NUL, the second's length does not. A length not below
    // needed means the path no longer fitted, so the result is empty.
    path.resize(length < needed ? length : 0);
    return path;
}

}  // namespace win16::commdlg
