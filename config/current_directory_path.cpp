/*
 * Joins the current directory and a file name with "/" and checks the length before anything is
 * written to the caller's buffer.
 */
#include "config/current_directory_path.h"

#include "win16/kernel/directories.h"
#include "win16/kernel/text.h"

bool CurrentDirectoryPath(LPCSTR name, char (&buffer)[256]) {
    char dir[256];
    const DWORD length = GetCurrentDirectory(sizeof dir, dir);
    buffer[0] = 0;
    // GetCurrentDirectory gives 0 on failure and the size it needs when dir is too small.
    if (length == 0 || length >= sizeof dir)
        return false;
    // A root keeps no separator of its own, so "/" gives "/a.fif".
    if (dir[length - 1] == '/')
        dir[length - 1] = 0;
    const std::size_t needed =
        static_cast<std::size_t>(lstrlen(dir)) + 1 + static_cast<std::size_t>(lstrlen(name));
    // needed leaves out the terminator, so 255 is the longest path accepted; wsprintf itself is
    // not told the buffer's size.
    if (needed >= sizeof buffer)
        return false;
    wsprintf(buffer, "%s/%s", dir, name);
    return true;
}
