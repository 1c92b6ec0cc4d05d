#pragma once

// A profile value as a string, "(none)" when the key is missing.

#include <string>

#include "win16/kernel/profile.h"

namespace test {

inline std::string ProfileValue(const char* section, const char* key, const char* file) {
    char buffer[256];
    GetPrivateProfileString(section, key, "(none)", buffer, sizeof buffer, file);
    return buffer;
}

}  // namespace test
