/*
 * Checks the directory calls against a real scratch tree, with paths going in and out in code page
 * 932 while the file system holds UTF-8. $HOME decides the Windows directory, and the process's
 * own current directory backs the current-directory calls. Both are state of the whole process, so
 * the fixture saves them before each test and restores them afterwards. Names that code page 932
 * cannot hold travel in an escaped form that must lead back to the same directory.
 */
#include "win16/kernel/directories.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "win16/kernel/cp932.h"

namespace {

// 写真 in UTF-8 and in code page 932; 表 ends in 0x5C, the byte of "\".
const std::string kPhotosUtf8 = "\xE5\x86\x99\xE7\x9C\x9F";
const std::string kPhotosCp932 = "\x8E\xCA\x90\x5E";
const std::string kTableUtf8 = "\xE8\xA1\xA8";
// The trail byte equals a backslash, so code that looks for separators byte by byte would split
// this name.
const std::string kTableCp932 = "\x95\x5C";

// A scratch directory, with $HOME and the current directory put back after.
class Directories : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "mirtea-dirs-XXXXXX").string();
        // mkdtemp writes the final name over the X's, which is why the pattern is a modifiable
        // string.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        char resolved[PATH_MAX];
        // The temporary directory may be reached through a symbolic link. The current directory is
        // reported with links resolved, so the root must be resolved too or the comparisons would
        // fail.
        ASSERT_NE(realpath(pattern.c_str(), resolved), nullptr);
        root_ = resolved;
        ASSERT_TRUE(win16::PathFromFileSystem(root_, root_cp932_));
        if (const char* home = std::getenv("HOME"))
            saved_home_ = home;
        saved_cwd_ = std::filesystem::current_path().string();
    }
    void TearDown() override {
        if (saved_home_) {
            setenv("HOME", saved_home_->c_str(), 1);
        } else {
            unsetenv("HOME");
        }
        // Leave the scratch tree before it is deleted, so that the process does not stay in a
        // removed directory.
        EXPECT_EQ(chdir(saved_cwd_.c_str()), 0);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // A directory below the scratch root, named in UTF-8.
    std::string MakeDirectory(const std::string& name) const {
        // mkdir makes one level only, so for a nested name the parent must exist already.
        std::string path = root_ + "/" + name;
        EXPECT_EQ(mkdir(path.c_str(), 0700), 0);
        return path;
    }

    // Gives an empty string on failure. A result of sizeof buffer or more is the size needed, not
    // a length stored, so the buffer must not be read up to it.
    static std::string WindowsDirectory() {
        char buffer[4096];
        UINT length = GetWindowsDirectory(buffer, sizeof buffer);
        return length == 0 || length >= sizeof buffer ? std::string() : std::string(buffer, length);
    }

    std::string root_;
    std::string root_cp932_;
    // Empty means HOME was not set at all, which TearDown must tell apart from HOME set to an
    // empty string.
    std::optional<std::string> saved_home_;
    std::string saved_cwd_;
};

TEST_F(Directories, WindowsDirectoryIsHomeInCodePage932) {
    const std::string photos = MakeDirectory(kPhotosUtf8);
    struct Case {
        std::string home;
        std::string expected;
    };
    // Trailing slashes are dropped, except that "/" stays whole. The third home is never created,
    // so the directory need not exist, and its x after 0x5C shows that the trail byte is not taken
    // for a separator.
    for (const Case& c :
         {Case{photos, root_cp932_ + "/" + kPhotosCp932},
          Case{photos + "//", root_cp932_ + "/" + kPhotosCp932},
          Case{root_ + "/" + kTableUtf8 + "x", root_cp932_ + "/" + kTableCp932 + "x"},
          Case{"/", "/"}}) {
        SCOPED_TRACE(c.home);
        setenv("HOME", c.home.c_str(), 1);
        EXPECT_EQ(WindowsDirectory(), c.expected);
    }
}

TEST_F(Directories, HomeThatCodePage932CannotHoldIsGivenInItsStoredForm) {
    // ü has no code page 932 form, nor has an emoji; the last is not UTF-8 at all.
    for (const std::string name : {"M\xC3\xBCller", "\xF0\x9F\x93\xB7", "caf\xE9"}) {
        SCOPED_TRACE(name);
        const std::string home = MakeDirectory(name);
        setenv("HOME", home.c_str(), 1);
        char buffer[256] = "stale";
        ASSERT_GT(GetWindowsDirectory(buffer, sizeof buffer), 0u);
        // The escaped name must be accepted as input too: a program that stores the path and later
        // changes to it has to reach the directory itself.
        ASSERT_EQ(SetCurrentDirectory(buffer), TRUE);
        EXPECT_EQ(std::filesystem::current_path().string(), home);
    }
}

TEST_F(Directories, MissingOrRelativeHomeFallsBackToTheUserDatabase) {
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    std::string expected;
    // Convert at once: getpwuid returns storage that a later lookup may overwrite.
    ASSERT_TRUE(win16::PathFromFileSystem(user->pw_dir, expected));
    // Trim as the Windows directory is trimmed, but keep a lone "/".
    while (expected.size() > 1 && expected.back() == '/')
        expected.pop_back();

    unsetenv("HOME");
    EXPECT_EQ(WindowsDirectory(), expected);
    setenv("HOME", "", 1);
    EXPECT_EQ(WindowsDirectory(), expected);
    setenv("HOME", "relative/home", 1);
    EXPECT_EQ(WindowsDirectory(), expected);
}

TEST_F(Directories, TooSmallBufferStoresAnEmptyStringAndTellsTheSize) {
    const std::string photos = MakeDirectory(kPhotosUtf8);
    setenv("HOME", photos.c_str(), 1);
    ASSERT_EQ(chdir(photos.c_str()), 0);
    const std::string expected = root_cp932_ + "/" + kPhotosCp932;
    // Counted in code page 932 bytes: the last name takes 4 here, against 6 in UTF-8.
    const auto length = static_cast<UINT>(expected.size());

    EXPECT_EQ(GetWindowsDirectory(nullptr, 0), length + 1u);
    EXPECT_EQ(GetCurrentDirectory(0, nullptr), length + 1u);
    // A size equal to length is still too small, because the terminator needs one more byte.
    for (UINT size : {UINT{1}, UINT(length - 1), length}) {
        SCOPED_TRACE(size);
        std::string buffer(length + 8, '#');
        EXPECT_EQ(GetWindowsDirectory(buffer.data(), size), length + 1u);
        // Only the first byte may change. The other length + 7 marks show that nothing was written
        // beyond it, even where the size would have allowed a partial path.
        EXPECT_EQ(buffer, '\0' + std::string(length + 7, '#'));
        buffer.assign(length + 8, '#');
        EXPECT_EQ(GetCurrentDirectory(size, buffer.data()), length + 1u);
        EXPECT_EQ(buffer, '\0' + std::string(length + 7, '#'));
    }
    // A buffer of exactly length + 1 is enough.
    std::string buffer(length + 8, '#');
    EXPECT_EQ(GetWindowsDirectory(buffer.data(), length + 1), length);
    EXPECT_EQ(buffer, expected + '\0' + std::string(7, '#'));
    buffer.assign(length + 8, '#');
    EXPECT_EQ(GetCurrentDirectory(length + 1, buffer.data()), length);
    EXPECT_EQ(buffer, expected + '\0' + std::string(7, '#'));
}

TEST_F(Directories, CurrentDirectoryRoundTripsThroughCodePage932) {
    const std::string inner = MakeDirectory(kTableUtf8);
    const std::string target = root_cp932_ + "/" + kTableCp932;
    ASSERT_EQ(SetCurrentDirectory(target.c_str()), TRUE);
    EXPECT_EQ(std::filesystem::current_path().string(), inner);
    char buffer[4096];
    DWORD length = GetCurrentDirectory(sizeof buffer, buffer);
    // Building the string from the returned length checks that length together with the bytes.
    EXPECT_EQ(std::string(buffer, length), target);

    // Relative paths work from the current directory.
    MakeDirectory(kTableUtf8 + "/" + kPhotosUtf8);
    ASSERT_EQ(SetCurrentDirectory(kPhotosCp932.c_str()), TRUE);
    length = GetCurrentDirectory(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer, length), target + "/" + kPhotosCp932);
}

TEST_F(Directories, RefusedChangesLeaveTheCurrentDirectory) {
    ASSERT_EQ(chdir(root_.c_str()), 0);
    std::ofstream(root_ + "/plain-file") << "not a directory";
    // In order: an empty path, a lead byte without its trail byte, a name that does not exist, and
    // a file that is no directory.
    for (const char* path : {"", "\x81", "missing", "plain-file"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(SetCurrentDirectory(path), FALSE);
        EXPECT_EQ(std::filesystem::current_path().string(), root_);
    }
    EXPECT_EQ(SetCurrentDirectory(nullptr), FALSE);
}

TEST_F(Directories, CurrentDirectoryWithoutCodePage932FormIsGivenInItsStoredForm) {
    const std::string camera = MakeDirectory("\xF0\x9F\x93\xB7");
    ASSERT_EQ(chdir(camera.c_str()), 0);
    char buffer[4096] = "stale";
    // The 11 bytes are the slash, two angle brackets and eight hex digits for the emoji's four
    // UTF-8 bytes.
    EXPECT_EQ(GetCurrentDirectory(sizeof buffer, buffer), root_cp932_.size() + 11);
    EXPECT_EQ(buffer, root_cp932_ + "/<F09F93B7>");
}

}  // namespace
