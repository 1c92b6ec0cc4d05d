/*
 * Answers where the home and working directories are, in code page 932, and changes the working
 * directory. Both queries fetch a file system path and leave the conversion, size checks and
 * result to Store.
 */
#include "win16/kernel/directories.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "win16/kernel/cp932.h"
#include "win16/kernel/home_directory.h"

namespace {

std::optional<std::string> HomeDirectory() {
    std::string home = win16::HomeDirectory();
    if (home.empty())
        return std::nullopt;
    return home;
}

// The shared contract of the directory queries, for a file system path.
template <typename Size>
Size Store(const std::optional<std::string>& fs_path, LPSTR buffer, Size size) {
    // A null buffer counts as size 0, so the call can still return the size needed.
    if (buffer == nullptr)
        size = 0;
    if (size > 0)
        buffer[0] = 0;
    std::string cp932;
    if (!fs_path || !win16::PathFromFileSystem(*fs_path, cp932) || cp932.empty())
        return 0;
    // Keeps length + 1 below from wrapping round to 0.
    if (cp932.size() >= std::numeric_limits<Size>::max())
        return 0;
    const auto length = static_cast<Size>(cp932.size());
    // The terminator needs room too: for the 7 bytes of "/home/a", size 7 returns 8, while size 8
    // stores the path and returns 7.
    if (size <= length)
        return length + 1;
    std::memcpy(buffer, cp932.data(), cp932.size());
    buffer[length] = 0;
    return length;
}

std::optional<std::string> WorkingDirectory() {
    // glibc sizes the buffer itself when given none.
    std::unique_ptr<char, decltype(&std::free)> path(getcwd(nullptr, 0), &std::free);
    // On Linux getcwd can give a path that does not start with a slash when the directory lies
    // outside the process's root; that is no usable path.
    if (path == nullptr || path.get()[0] != '/')
        return std::nullopt;
    return std::string(path.get());
}

}  // namespace

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
    return Store(HomeDirectory(), buffer, size);
}

DWORD GetCurrentDirectory(DWORD size, LPSTR buffer) {
    return Store(WorkingDirectory(), buffer, size);
}

BOOL SetCurrentDirectory(LPCSTR path) {
    if (path == nullptr || path[0] == 0)
        return FALSE;
    std::string fs_path;
    if (!win16::PathToFileSystem(path, fs_path))
        return FALSE;
    return chdir(fs_path.c_str()) == 0 ? TRUE : FALSE;
}
