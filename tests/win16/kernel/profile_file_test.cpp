/*
 * Drives the profile calls against real files and checks what is left on disk: modes, directory
 * entries, bytes and links. Each test works in its own TempConfigHome, whose settings directory is
 * where the bare name test.ini lands. Value reads keys back, while Mode and Listing look at the
 * result from outside the profile code. File size limits are set in a forked child, so the tests
 * that follow do not inherit them.
 */
#include "win16/kernel/profile_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/profile_value.h"
#include "tests/support/temp_config_home.h"
#include "win16/kernel/profile.h"

namespace {

constexpr const char* kFile = "test.ini";

// The tests take "(none)" as the answer for a key that cannot be read, so none of them may store
// that text as a value.
std::string Value(const char* section, const char* key, const char* file = kFile) {
    return test::ProfileValue(section, key, file);
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky:
// 0100640 becomes 0640. A failed stat leaves the zeroed struct, so the result is 0 and the
// caller's comparison fails too.
unsigned Mode(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The names in a directory, so a test can tell no temporary file stayed.
std::vector<std::string> Listing(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted by byte: "." comes before letters
    // and capitals before small letters. Expected lists must be written in that order.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs body in a child process and returns its exit status.
template <typename Body>
int InChild(Body body) {
    // The child gets a copy of the process, so limits and signal handlers that body sets end with
    // it. _exit skips destructors and exit handlers, which keeps the child from tearing down the
    // parent's test objects.
    pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    // Death by a signal gives -1, which no exit status can equal, since those run from 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProfileFile, FirstWriteMakesThePrivateDirectory) {
    test::TempConfigHome home;
    // The configuration root itself may be missing too.
    std::string root = home.Root() + "/deeper/config";
    // Neither "deeper" nor "config" exists yet, so the write below has to make every level down to
    // "mirtea". The read before it must make none of them.
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    EXPECT_EQ(Value("s", "k"), "(none)");
    EXPECT_FALSE(std::filesystem::exists(root));

    ASSERT_TRUE(WritePrivateProfileString("s", "k", "v", kFile));
    EXPECT_EQ(Mode(root + "/mirtea"), 0700u);
    EXPECT_EQ(Mode(root + "/mirtea/" + kFile), 0600u);
    EXPECT_EQ(Value("s", "k"), "v");
}

TEST(ProfileFile, ReplaceKeepsModeAndLeavesNoTemporaryFile) {
    test::TempConfigHome home;
    home.Write(kFile, "[s]\r\nk=1\r\n");
    std::string path = home.SettingsDir() + "/" + kFile;
    // 0640 differs from the 0600 a new file gets, so a replacement made with the default mode
    // would show.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "2", kFile));
    EXPECT_EQ(Mode(path), 0640u);
    // The lock file stays after a write; only the temporary file must be gone.
    EXPECT_EQ(Listing(home.SettingsDir()), (std::vector<std::string>{".test.ini.lock", kFile}));
}

TEST(ProfileFile, FailedWriteLeavesTheFileAlone) {
    test::TempConfigHome home;
    const std::string before = "[s]\r\nk=1\r\n";
    home.Write(kFile, before);
    // A file size limit makes the write of the new file fail half way.
    int status = InChild([] {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // child, so the call can return FALSE and tidy up after itself.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        // 8000 bytes of value cannot fit under the limit of 4096, whatever else the file holds.
        std::string big(8000, 'v');
        return WritePrivateProfileString("s", "big", big.c_str(), kFile) == FALSE ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(home.Read(kFile), before);
    EXPECT_EQ(Listing(home.SettingsDir()), (std::vector<std::string>{".test.ini.lock", kFile}));
}

TEST(ProfileFile, UnwritablePlacesFail) {
    test::TempConfigHome home;
    // /proc takes no new files, so nothing can be created there, under the final name or a
    // temporary one.
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", "/proc/mirtea-test.ini"));
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", "/proc/version"));
    // A directory that does not exist is not made for a path.
    std::string missing = home.Root() + "/missing/test.ini";
    // Only the settings directory is made on demand; for a name with a "/" the parent must exist
    // already.
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", missing.c_str()));
    EXPECT_FALSE(std::filesystem::exists(home.Root() + "/missing"));
    // A directory where the file should be is neither read nor replaced.
    std::filesystem::create_directories(home.SettingsDir() + "/" + kFile);
    EXPECT_EQ(Value("s", "k"), "(none)");
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", kFile));
    EXPECT_TRUE(std::filesystem::is_directory(home.SettingsDir() + "/" + kFile));
}

TEST(ProfileFile, FifoDoesNotHang) {
    test::TempConfigHome home;
    std::filesystem::create_directories(home.SettingsDir());
    std::string path = home.SettingsDir() + "/" + kFile;
    // Opening a FIFO for reading normally blocks until a writer comes. Nothing here ever writes to
    // it, so an open that waits would show as a test that never ends.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(Value("s", "k"), "(none)");
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", kFile));
}

TEST(ProfileFile, ReadOnlyFileIsNotReplaced) {
    // Root passes over permission bits, so mode 0400 would not stop the write and the test would
    // prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    test::TempConfigHome home;
    home.Write(kFile, "[s]\r\nk=1\r\n");
    std::string path = home.SettingsDir() + "/" + kFile;
    // The directory stays writable, and a rename needs no more than that. The write is refused
    // only if the mode of the file itself is looked at before it is replaced.
    ASSERT_EQ(chmod(path.c_str(), 0400), 0);
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "2", kFile));
    EXPECT_EQ(home.Read(kFile), "[s]\r\nk=1\r\n");
}

TEST(ProfileFile, OversizedFileIsReportedOnceAndKept) {
    test::TempConfigHome home;
    // The ten bytes of section and key bring the file to MaxFileSize + 10. The key is valid, so
    // getting the default back shows that the file was not read at all.
    std::string big = "[s]\r\nk=1\r\n" + std::string(win16::profile::MaxFileSize, ';');
    home.Write(kFile, big);
    // Capture starts before the first read, because only the first of the three calls may report.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Value("s", "k"), "(none)");
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 7, kFile), 7);
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "2", kFile));
    EXPECT_EQ(win16::LastProfileError(), win16::ProfileError::TooLarge);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("larger than 16 MiB"), std::string::npos) << said;
    // The first newline must be the last character, which means one line. Empty output would pass
    // this too, as npos equals 0 - 1 in size_t, so the search above has to come first.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "reported more than once: " << said;
    EXPECT_EQ(std::filesystem::file_size(home.SettingsDir() + "/" + kFile), big.size());
}

TEST(ProfileFile, NoWriteTakesTheFilePastTheLimit) {
    test::TempConfigHome home;
    // Exactly at the limit, in the form a rewrite keeps byte for byte.
    const std::string full =
        "[s]\r\nk=1\r\n" + std::string(win16::profile::MaxFileSize - 12, ';') + "\r\n";
    // 10 + (MaxFileSize - 12) + 2 is exactly MaxFileSize. The final CRLF matters: a rewrite would
    // add one and pass the limit.
    home.Write(kFile, full);
    EXPECT_EQ(Value("s", "k"), "1");
    // One key more would pass the limit: refused, and said why.
    EXPECT_FALSE(WritePrivateProfileString("s", "j", "2", kFile));
    EXPECT_EQ(win16::LastProfileError(), win16::ProfileError::WouldBeTooLarge);
    {
        // In a batch the write that would pass it is the one refused.
        win16::ProfileBatch batch(kFile);
        // Deleting "k=1" with its CRLF frees 5 bytes and "j=2" takes the same 5, so the batch is
        // back at the limit. The third write needs 71 more: 5 for "long=", 64 for the value and 2
        // for the CRLF.
        EXPECT_TRUE(WritePrivateProfileString("s", "k", nullptr, kFile));
        EXPECT_TRUE(WritePrivateProfileString("s", "j", "2", kFile));
        EXPECT_FALSE(WritePrivateProfileString("s", "long", std::string(64, 'v').c_str(), kFile));
        EXPECT_EQ(win16::LastProfileError(), win16::ProfileError::WouldBeTooLarge);
        // Drops the two accepted writes, so the file must still equal full afterwards.
        batch.Discard();
    }
    EXPECT_EQ(home.Read(kFile), full);
    // A write that keeps it within the limit still lands.
    EXPECT_TRUE(WritePrivateProfileString("s", "k", "2", kFile));
    // A write that succeeds also clears the error left by the refused one.
    EXPECT_EQ(win16::LastProfileError(), win16::ProfileError::None);
    EXPECT_EQ(Value("s", "k"), "2");
}

TEST(ProfileFile, UnusableFilesAreReportedWithTheirReason) {
    struct Case {
        const char* what;
        // Makes the unusable thing at path. An ASSERT inside one of these lambdas leaves only the
        // lambda, not the test.
        void (*make)(const std::string& path);
        win16::ProfileError error;
        const char* said;
    };
    const Case cases[] = {
        {"a directory", [](const std::string& path) { std::filesystem::create_directories(path); },
         win16::ProfileError::NotAFile, "something other than a file"},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         win16::ProfileError::NotAFile, "something other than a file"},
        {"UTF-8",
         [](const std::string& path) {
             std::FILE* out = std::fopen(path.c_str(), "wb");
             std::fputs("[\xE3\x83\x9F\xE3\x83\xAB\xE3\x83\x86\xE3\x82\xA2]\r\nk=1\r\n", out);
             std::fclose(out);
         },
         win16::ProfileError::NotCp932, "not in code page 932"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempConfigHome home;
        std::filesystem::create_directories(home.SettingsDir());
        const std::string path = home.SettingsDir() + "/" + kFile;
        c.make(path);
        // Only a regular file is read, since reading the FIFO would block. An empty string means
        // there are no contents to compare later.
        const std::string before = std::filesystem::is_regular_file(path) ? home.Read(kFile) : "";
        testing::internal::CaptureStderr();
        // Two reads and a write give three chances to report; the count below allows one. The
        // values read do not matter here.
        static_cast<void>(Value("s", "k"));
        static_cast<void>(Value("s", "j"));
        EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", kFile));
        EXPECT_EQ(win16::LastProfileError(), c.error);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(path), std::string::npos) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "reported more than once: " << said;
        if (!before.empty()) {
            EXPECT_EQ(home.Read(kFile), before);
        }
    }
}

TEST(ProfileFile, StrayBytesInNamesAreReportedAndKept) {
    test::TempConfigHome home;
    home.Write(kFile, "[s]\r\nk\xFF=1\r\n");
    testing::internal::CaptureStderr();
    // Unlike a file judged to be UTF-8, stray bytes only cause a message: the write goes through
    // and the odd key keeps its bytes.
    EXPECT_TRUE(WritePrivateProfileString("s", "j", "2", kFile));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no code page 932 text"), std::string::npos) << said;
    EXPECT_EQ(home.Read(kFile), "[s]\r\nk\xFF=1\r\nj=2\r\n");
}

TEST(ProfileFile, KilledWritersLeftoversGoAtTheNextWrite) {
    test::TempConfigHome home;
    home.Write(kFile, "[s]\r\nk=1\r\n");
    // A writer killed half way through its temporary file, as by a file size
    // limit's signal.
    int status = InChild([] {
        // SIGXFSZ keeps its default action here, so the child dies in the middle of the write and
        // cannot remove its temporary file.
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string big(8000, 'v');
        static_cast<void>(WritePrivateProfileString("s", "big", big.c_str(), kFile));
        return 0;
    });
    EXPECT_EQ(status, -1) << "the writer was not killed";
    std::vector<std::string> left = Listing(home.SettingsDir());
    // The three are test.ini, its lock file and the temporary file left behind.
    ASSERT_EQ(left.size(), 3u) << "no leftover to remove";
    // Names like a temporary file's but not one: kept.
    home.Write(".test.ini.abc", "x");
    // This one has the right shape but belongs to another profile; the next fits test.ini but is a
    // directory.
    home.Write(".other.ini.AbC123", "x");
    std::filesystem::create_directories(home.SettingsDir() + "/.test.ini.Dir123");

    ASSERT_TRUE(WritePrivateProfileString("s", "k", "2", kFile));
    EXPECT_EQ(Listing(home.SettingsDir()),
              (std::vector<std::string>{".other.ini.AbC123", ".test.ini.Dir123", ".test.ini.abc",
                                        ".test.ini.lock", kFile}));
    EXPECT_EQ(Value("s", "k"), "2");
}

TEST(ProfileFile, WriteThroughSymbolicLinkKeepsTheLink) {
    test::TempConfigHome home;
    std::filesystem::create_directories(home.SettingsDir());
    // One level above the settings directory, which is what the relative link "../real.ini"
    // depends on.
    std::string real = home.Root() + "/real.ini";
    std::string link = home.SettingsDir() + "/" + kFile;
    {
        std::FILE* out = std::fopen(real.c_str(), "w");
        std::fputs("[s]\nk=1\n", out);
        std::fclose(out);
    }
    // A relative link, resolved from the link's directory.
    std::filesystem::create_symlink("../real.ini", link);
    // Renaming a new file over the link's own path would turn the link into a regular file, so the
    // write has to replace the target.
    ASSERT_TRUE(WritePrivateProfileString("s", "j", "2", kFile));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Value("s", "j"), "2");
    EXPECT_EQ(Value("s", "j", real.c_str()), "2");

    // A dangling link gets its file made.
    std::filesystem::remove(real);
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "3", kFile));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Value("s", "k", real.c_str()), "3");

    // A loop of links is no file.
    std::string loop = home.SettingsDir() + "/loop.ini";
    std::filesystem::create_symlink("loop.ini", loop);
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "3", "loop.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(loop));
}

TEST(ProfileFile, ConcurrentWritersLoseNoKey) {
    test::TempConfigHome home;
    constexpr int kChildren = 8;
    constexpr int kKeys = 50;
    std::vector<pid_t> children;
    for (int child = 0; child < kChildren; ++child) {
        // Processes, not threads, so only a lock that works between processes can keep one writer
        // from overwriting another's key.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failures = 0;
            for (int key = 0; key < kKeys; ++key) {
                // Child 3 with key 7 writes "c3k7" into section "c3". The two-character cut needs
                // one-digit child numbers, so kChildren must not pass 10.
                std::string name = "c" + std::to_string(child) + "k" + std::to_string(key);
                // Half the children share a section, so writes meet in one section.
                std::string section = child % 2 == 0 ? "shared" : name.substr(0, 2);
                failures +=
                    WritePrivateProfileString(section.c_str(), name.c_str(), name.c_str(), kFile)
                        ? 0
                        : 1;
            }
            // An exit status keeps only 8 bits, so the failure count is reduced to 0 or 1.
            _exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Counts the losses among all 400 keys, giving one failure message instead of hundreds. Names
    // and sections must be built just as in the writers.
    int missing = 0;
    for (int child = 0; child < kChildren; ++child) {
        for (int key = 0; key < kKeys; ++key) {
            std::string name = "c" + std::to_string(child) + "k" + std::to_string(key);
            std::string section = child % 2 == 0 ? "shared" : name.substr(0, 2);
            missing += Value(section.c_str(), name.c_str()) == name ? 0 : 1;
        }
    }
    EXPECT_EQ(missing, 0);
}

}  // namespace
