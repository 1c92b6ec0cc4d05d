#pragma once

#include <string>

namespace win16 {

// The user's home directory in the file system's bytes: $HOME when it holds
// an absolute path, else the user database's; without trailing slashes.
// Empty when neither can tell it.
std::string HomeDirectory();

}  // namespace win16
