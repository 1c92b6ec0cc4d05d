#pragma once

// Points $XDG_CONFIG_HOME at a fresh temporary directory for the life of the
// object, so profile files named without a directory land there.

#include <string>

namespace test {

class TempConfigHome {
public:
    TempConfigHome();
    ~TempConfigHome();
    TempConfigHome(const TempConfigHome&) = delete;
    TempConfigHome& operator=(const TempConfigHome&) = delete;

    // $XDG_CONFIG_HOME itself, and the settings directory below it.
    const std::string& Root() const { return root_; }
    std::string SettingsDir() const { return root_ + "/mirtea"; }

    // Whole-file access to a file of the settings directory, in raw bytes.
    std::string Read(const std::string& name) const;
    void Write(const std::string& name, const std::string& bytes) const;

private:
    std::string root_;
    std::string saved_;
    bool had_saved_ = false;
};

}  // namespace test
