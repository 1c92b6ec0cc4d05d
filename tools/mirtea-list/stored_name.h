#pragma once

// A file named on the command line as the settings will hold it.

#include <string>

namespace mirtea_list {

// path made absolute against the current directory, with "." and ".."
// taken out where that still names the same file.
std::string AbsolutePath(const std::string& path);

// The stored form of an absolute file-system path; empty, with why set, when
// it has none or would not open this same file again. A file that is not
// there cannot be checked, so it is refused too.
std::string StoredName(const std::string& fs_path, std::string& why);

}  // namespace mirtea_list
