/*
 * Redirects the settings lookup by changing the process's environment: the constructor makes a
 * directory and saves the old variable, and the destructor puts it back.
 */
#include "tests/support/temp_config_home.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

TempConfigHome::TempConfigHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirtea-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    // mkdtemp has replaced the X's of pattern in place, so it now holds the real name.
    root_ = pattern;
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
        saved_ = old;
        had_saved_ = true;
    }
    setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
}

TempConfigHome::~TempConfigHome() {
    // A variable that was unset is unset again, not left empty.
    if (had_saved_) {
        setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string TempConfigHome::Read(const std::string& name) const {
    std::ifstream in(SettingsDir() + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    // A missing file reads as an empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

void TempConfigHome::Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(SettingsDir());
    std::ofstream out(SettingsDir() + "/" + name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace test
