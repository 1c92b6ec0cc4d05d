/*
 * Checks how a profile name becomes a path on disk, and what the profile calls do when it cannot.
 * The settings directory comes from XDG_CONFIG_HOME, then HOME, then the user database. Bare names
 * land in that directory, while names with a "/" are used as given. The environment and the
 * current directory belong to the whole process, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/temp_config_home.h"
#include "win16/kernel/profile.h"

namespace {

// Puts an environment variable back as it was.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name) {
        // The text is copied, because a later setenv may invalidate the pointer getenv returned.
        // The name is kept only as a pointer and must outlive the object.
        if (const char* value = std::getenv(name))
            value_ = value;
    }
    ~SavedVariable() {
        if (value_) {
            setenv(name_, value_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    // Without a value the variable was unset, which differs from set but empty; the destructor
    // restores either state.
    std::optional<std::string> value_;
};

TEST(ProfilePath, SettingsDirectoryFollowsTheEnvironment) {
    // Both are saved before the first change, and their destructors run even when an ASSERT leaves
    // the test early.
    SavedVariable config("XDG_CONFIG_HOME");
    SavedVariable home("HOME");
    // The trailing "/" must not show up doubled in the results.
    setenv("HOME", "/home/someone/", 1);

    setenv("XDG_CONFIG_HOME", "/xdg/config/", 1);
    EXPECT_EQ(win16::SettingsDirectory(), "/xdg/config/mirtea");
    // Unset, empty or relative: the configuration lives below the home.
    for (const char* ignored : {"", "relative/config"}) {
        setenv("XDG_CONFIG_HOME", ignored, 1);
        EXPECT_EQ(win16::SettingsDirectory(), "/home/someone/.config/mirtea") << ignored;
    }
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(win16::SettingsDirectory(), "/home/someone/.config/mirtea");

    // Without $HOME the user database tells the home.
    unsetenv("HOME");
    passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    std::string expected = std::string(user->pw_dir) + "/.config/mirtea";
    // A home of "/" would otherwise give an expected "//.config/mirtea".
    if (std::string(user->pw_dir) == "/")
        expected = "/.config/mirtea";
    EXPECT_EQ(win16::SettingsDirectory(), expected);
}

TEST(ProfilePath, NamesAndPaths) {
    test::TempConfigHome home;
    std::string path;
    ASSERT_TRUE(win16::ProfilePath("mirtea.ini", path));
    EXPECT_EQ(path, home.SettingsDir() + "/mirtea.ini");
    // 写真.ini: the name converts to the file system's UTF-8.
    ASSERT_TRUE(win16::ProfilePath("\x8E\xCA\x90\x5E.ini", path));
    EXPECT_EQ(path, home.SettingsDir() + "/\xE5\x86\x99\xE7\x9C\x9F.ini");
    // With a "/" the name is a path as it stands.
    ASSERT_TRUE(win16::ProfilePath("/etc/x.ini", path));
    EXPECT_EQ(path, "/etc/x.ini");
    ASSERT_TRUE(win16::ProfilePath("sub/x.ini", path));
    EXPECT_EQ(path, "sub/x.ini");
    // 表 ends in the byte of "\" but no name holds a trail "/" to confuse.
    ASSERT_TRUE(win16::ProfilePath("\x95\x5C.ini", path));
    // Trail bytes start at 0x40 and "/" is 0x2F, so looking for the byte "/" never hits half a
    // character.
    EXPECT_EQ(path, home.SettingsDir() + "/\xE8\xA1\xA8.ini");

    for (const char* bad : {"", "\x81", "a\xFF.ini"}) {
        EXPECT_FALSE(win16::ProfilePath(bad, path)) << bad;
        // In the first round path still holds the previous name, so this shows that a failure
        // clears it.
        EXPECT_EQ(path, "");
    }
    EXPECT_FALSE(win16::ProfilePath(nullptr, path));
}

TEST(ProfilePath, UnusableNamesReadDefaultsAndRefuseWrites) {
    test::TempConfigHome home;
    for (const char* bad : {"", "\x81", "a\xFF.ini"}) {
        SCOPED_TRACE(bad);
        char buffer[8];
        EXPECT_EQ(GetPrivateProfileString("s", "k", "d", buffer, sizeof buffer, bad), 1);
        EXPECT_EQ(std::string(buffer), "d");
        EXPECT_EQ(GetPrivateProfileInt("s", "k", 4, bad), 4);
        EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", bad));
    }
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", nullptr));
}

TEST(ProfilePath, RelativePathFromTheCurrentDirectory) {
    test::TempConfigHome home;
    // Only EXPECT checks stand between the two chdir calls, so a failed one still reaches the line
    // that goes back.
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir(home.Root().c_str()), 0);
    EXPECT_TRUE(WritePrivateProfileString("s", "k", "here", "./here.ini"));
    char buffer[8];
    GetPrivateProfileString("s", "k", "", buffer, sizeof buffer, "./here.ini");
    EXPECT_EQ(std::string(buffer), "here");
    ASSERT_EQ(chdir(saved), 0);
    EXPECT_TRUE(std::filesystem::exists(home.Root() + "/here.ini"));
}

}  // namespace
