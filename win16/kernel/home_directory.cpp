#include "win16/kernel/home_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace win16 {
namespace {

std::string HomeFromUserDatabase() {
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> scratch(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        int error = getpwuid_r(getuid(), &entry, scratch.data(), scratch.size(), &found);
        if (error == ERANGE && scratch.size() < (std::size_t{1} << 20)) {
            scratch.resize(scratch.size() * 2);
            continue;
        }
        if (error != 0 || found == nullptr || found->pw_dir == nullptr)
            return {};
        return found->pw_dir;
    }
}

}  // namespace

std::string HomeDirectory() {
    const char* variable = std::getenv("HOME");
    std::string home =
        variable != nullptr && variable[0] == '/' ? variable : HomeFromUserDatabase();
    if (home.empty() || home[0] != '/')
        return {};
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return home;
}

}  // namespace win16
