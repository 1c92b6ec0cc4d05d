/*
 * Makes a path absolute and converts it to the text the settings store. AbsolutePath works on the
 * path text; StoredName converts a path, converts the result back and compares device and inode
 * numbers, so a name is given out only when it leads to the same file again. Both rely on stat,
 * which follows links.
 */
#include "tools/mirtea-list/stored_name.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "win16/kernel/cp932.h"

namespace mirtea_list {

namespace {

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string CurrentDirectory() {
    std::string directory(4096, '\0');
    while (getcwd(directory.data(), directory.size()) == nullptr) {
        // ERANGE alone means the buffer was too small, so it doubles from 4096; any other failure,
        // such as a removed directory, gives the root.
        if (errno != ERANGE)
            return "/";
        directory.resize(directory.size() * 2);
    }
    directory.resize(std::strlen(directory.c_str()));
    return directory;
}

}  // namespace

std::string AbsolutePath(const std::string& path) {
    if (path.empty())
        return path;
    std::string absolute = path;
    if (path[0] != '/') {
        const std::string directory = CurrentDirectory();
        absolute = directory + (directory.ends_with('/') ? "" : "/") + path;
    }
    // "a/link/.." is not "a" when link leads elsewhere, so the tidy form is
    // taken only when it names the same file.
    std::string tidy = std::filesystem::path(absolute).lexically_normal().string();
    // Normalising "/a/b/.." leaves "/a/". The size test keeps the root itself from becoming empty.
    if (tidy.size() > 1 && tidy.ends_with('/'))
        tidy.pop_back();
    // When stat fails on either form, as for a missing file, the untidied path is returned.
    return tidy == absolute || SameFile(tidy, absolute) ? tidy : absolute;
}

std::string StoredName(const std::string& fs_path, std::string& why) {
    std::string stored;
    struct stat named, found;
    if (stat(fs_path.c_str(), &named) != 0) {
        why = std::string("cannot be opened: ") + std::strerror(errno);
        return {};
    }
    if (!win16::PathFromFileSystem(fs_path, stored)) {
        why = "the name cannot be stored";
        return {};
    }
    std::string reopened;
    if (!win16::PathToFileSystem(stored, reopened) || stat(reopened.c_str(), &found) != 0 ||
        found.st_dev != named.st_dev || found.st_ino != named.st_ino) {
        why = "the stored name would not open this file again";
        return {};
    }
    return stored;
}

}  // namespace mirtea_list
