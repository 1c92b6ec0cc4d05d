#pragma once

// What a file dialog shows of one directory: its files that match the
// active patterns and its subdirectories, hidden ones (a leading ".") left
// out, each name in the stored form (stored_path.h).

#include <string>
#include <vector>

#include "win16/commdlg/file_filter.h"

namespace win16::commdlg {

struct DirectoryListing {
    std::vector<std::string> files;
    std::vector<std::string> directories;
};

// false when fs_directory (file-system bytes) cannot be read. A link counts
// as what it points to; a broken one is left out.
bool ListDirectory(const std::string& fs_directory, const NamePatterns& patterns,
                   DirectoryListing& listing);

// The program's current directory as the kernel gives it; "" when it cannot
// be read.
std::string CurrentDirectory();

}  // namespace win16::commdlg
