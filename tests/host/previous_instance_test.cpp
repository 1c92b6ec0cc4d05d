/*
 * Checks that one saver runs per display, by way of a lock file: where the file goes, what a
 * second holder is told and what WinMain does then. The path is worked out from XDG_RUNTIME_DIR,
 * WAYLAND_DISPLAY and DISPLAY, so the fixtures set these through ScopedEnv before a lock is taken
 * and the tests override them in inner scopes. PreviousSaverInstance turns the state of the lock
 * into the value WinMain receives. The placement tests also move the fallback root into the test's
 * home. Environment and fallback root belong to the whole process, so each change is undone when
 * its scope or test ends.
 */
#include "host/previous_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "host/saver_window_class.h"
#include "host/win_main.h"
#include "settings/program.h"
#include "tests/support/engine_fixture.h"
#include "win16/kernel/string_resource.h"
#include "win16/user/user.h"

namespace {

// Sets an environment variable (nullopt: unsets it) for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied at once, because the setenv below may overwrite the text getenv points to. A name
        // that was not set leaves saved_ empty, and the destructor then unsets it again.
        if (const char* old = std::getenv(name))
            saved_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // The pointer is kept, not the text, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> saved_;
};

// Gives each test a runtime directory under its own home and the display :7, with no Wayland
// display that would name the lock instead.
class PreviousInstanceTest : public test::EngineTest {
protected:
    PreviousInstanceTest()
        : runtime_(home_.Root() + "/run"),
          xdg_("XDG_RUNTIME_DIR", runtime_),
          wayland_("WAYLAND_DISPLAY", std::nullopt),
          display_("DISPLAY", ":7") {
        std::filesystem::create_directories(runtime_);
    }

    // Must stay declared before xdg_, which is initialized from it: members are initialized in the
    // order of their declaration.
    std::string runtime_;
    ScopedEnv xdg_;
    ScopedEnv wayland_;
    ScopedEnv display_;
};

TEST_F(PreviousInstanceTest, TheLockIsNamedAfterTheDisplay) {
    EXPECT_EQ(SaverLockPath(), runtime_ + "/mirtea-saver-:7.lock");
    {
        // DISPLAY is still :7 here, so this also shows that the Wayland name wins when both are
        // set.
        const ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-1");
        EXPECT_EQ(SaverLockPath(), runtime_ + "/mirtea-saver-wayland-1.lock");
    }
    {
        // A Wayland display may be given as a full path. Its slashes become underscores, so the
        // name stays a single file in the runtime directory.
        const ScopedEnv wayland("WAYLAND_DISPLAY", "/run/user/1000/wayland-0");
        EXPECT_EQ(SaverLockPath(), runtime_ + "/mirtea-saver-_run_user_1000_wayland-0.lock");
    }
    {
        const ScopedEnv display("DISPLAY", std::nullopt);
        EXPECT_EQ(SaverLockPath(), runtime_ + "/mirtea-saver-none.lock");
    }
    // The inner scopes have ended, so the display is :7 again and the directory is the one thing
    // that changes. For user 1000 it is /tmp/mirtea-1000.
    const ScopedEnv no_runtime("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(SaverLockPath(), "/tmp/mirtea-" + std::to_string(getuid()) + "/mirtea-saver-:7.lock");
}

TEST_F(PreviousInstanceTest, ASecondLockOnTheSameDisplayIsRefused) {
    SaverLock first;
    ASSERT_TRUE(first.Held());
    SaverLock second;
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.TakenByOther());
    // Not zero stands for a saver already running, here the one that first represents.
    EXPECT_NE(PreviousSaverInstance(), 0);
    {
        // Another display has a saver of its own.
        const ScopedEnv display("DISPLAY", ":8");
        SaverLock elsewhere;
        EXPECT_TRUE(elsewhere.Held());
    }
}

TEST_F(PreviousInstanceTest, TheLockGoesWithItsHolder) {
    {
        SaverLock first;
        ASSERT_TRUE(first.Held());
        EXPECT_NE(PreviousSaverInstance(), 0);
    }
    // Now this run is the saver, and keeps the lock.
    EXPECT_EQ(PreviousSaverInstance(), 0);
    // Refused even though the holder is this same process. The second PreviousSaverInstance call
    // still gives 0, because a lock this run took itself is no previous saver.
    SaverLock later;
    EXPECT_TRUE(later.TakenByOther());
    EXPECT_EQ(PreviousSaverInstance(), 0);
}

TEST_F(PreviousInstanceTest, WithoutARuntimeDirectoryAPrivateOneUnderTmpServes) {
    const ScopedEnv no_runtime("XDG_RUNTIME_DIR", std::nullopt);
    // This test uses the real /tmp, so the process id goes into the display name to keep clear of
    // a running saver and of other test processes.
    const ScopedEnv display("DISPLAY", "mirtea-test-" + std::to_string(getpid()));
    {
        SaverLock first;
        ASSERT_TRUE(first.Held());
        SaverLock second;
        EXPECT_TRUE(second.TakenByOther());
    }
    // Asked for while both overrides are still in force; otherwise the path would be that of the
    // fixture's runtime directory.
    const std::filesystem::path lock = SaverLockPath();
    const auto permissions = std::filesystem::status(lock.parent_path()).permissions();
    // Exactly 0700: the owner may do everything, group and others nothing. The mask leaves out the
    // set-id and sticky bits.
    EXPECT_EQ(permissions & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    std::filesystem::remove(lock);
}

TEST_F(PreviousInstanceTest, ASecondSaverMakesNoWindowAndEndsAtOnce) {
    win16::user::ResetMessageQueue();
    SaverLock running;
    ASSERT_TRUE(running.Held());
    char line[] = "/s";
    // The second argument is worked out while running holds the lock, so WinMain is told of a
    // previous instance. It must return 0 before it registers the window class or makes a window,
    // which the next checks confirm.
    EXPECT_EQ(WinMain(win16::ProgramModule(), PreviousSaverInstance(), line, 1), 0);
    EXPECT_TRUE(win16::user::WindowList().empty());
    EXPECT_EQ(win16::user::FindWindowClass(SaverClassName), nullptr);
    EXPECT_EQ(win16::user::LiveProcInstanceCount(), 0);
}

// A directory that belongs to someone else: made and given away when this
// process may, else one of the system's.
std::string OthersDirectory(const std::string& made) {
    std::filesystem::create_directories(made);
    chmod(made.c_str(), 0700);
    if (geteuid() == 0 && chown(made.c_str(), 65534, 65534) == 0)
        return made;
    // An ordinary user cannot give a directory away, but the root directory normally belongs to
    // root and so serves as someone else's.
    return "/";
}

class LockPlacementTest : public PreviousInstanceTest {
protected:
    LockPlacementTest() : fallback_root_(home_.Root() + "/tmp") {
        std::filesystem::create_directories(fallback_root_);
        // Set before a lock is asked for, so the fallback lands in the test's home and not in the
        // real /tmp.
        SetLockFallbackRoot(fallback_root_);
    }
    // The fallback root outlives the fixture, so it is put back for the tests that follow. The
    // base's environment is restored after this.
    ~LockPlacementTest() override { SetLockFallbackRoot("/tmp"); }

    // The lock expected in the private place, for user 1000
    // <root>/tmp/mirtea-1000/mirtea-saver-:7.lock. The :7 is the display the base fixture sets.
    std::string Fallback() const {
        return fallback_root_ + "/mirtea-" + std::to_string(getuid()) + "/mirtea-saver-:7.lock";
    }

    std::string fallback_root_;
};

// Each unsafe placement of the runtime directory or of the lock in it: the
// lock goes to the private place instead, still keeps a second saver out,
// and nothing is made where the placement points.
TEST_F(LockPlacementTest, UnsafePlacementsGiveWayToThePrivatePlace) {
    const std::string root = home_.Root();
    const std::string lock_name = "/mirtea-saver-:7.lock";
    const struct {
        const char* name;
        // Makes the placement and returns $XDG_RUNTIME_DIR for it.
        std::function<std::string()> plant;
        // Where a lock must not appear.
        std::string untouched;
    } cases[] = {
        {"the runtime directory a link to another user's directory",
         [&] {
             std::filesystem::create_directory_symlink(OthersDirectory(root + "/others"),
                                                       root + "/link1");
             return root + "/link1";
         },
         root + "/others" + lock_name},
        {"the runtime directory a link to a directory everyone writes",
         [&] {
             std::filesystem::create_directories(root + "/shared");
             // The mode is set with chmod because the umask would trim the one given at creation.
             chmod((root + "/shared").c_str(), 01777);
             std::filesystem::create_directory_symlink(root + "/shared", root + "/link2");
             return root + "/link2";
         },
         root + "/shared" + lock_name},
        {"the runtime directory a plain file",
         [&] {
             // The temporary stream is closed at the end of this statement, so the file is
             // complete before its path is returned.
             std::ofstream(root + "/plain") << "x";
             return root + "/plain";
         },
         ""},
        {"the runtime directory another user's", [&] { return OthersDirectory(root + "/theirs"); },
         root + "/theirs" + lock_name},
        {"the runtime directory not writable",
         [&] {
             std::filesystem::create_directories(root + "/readonly");
             // The owner may list and enter the directory but not create a file in it.
             chmod((root + "/readonly").c_str(), 0500);
             return root + "/readonly";
         },
         root + "/readonly" + lock_name},
        {"the runtime directory writable by others",
         [&] {
             std::filesystem::create_directories(root + "/open");
             chmod((root + "/open").c_str(), 0777);
             return root + "/open";
         },
         root + "/open" + lock_name},
        {"the lock a link",
         [&] {
             std::filesystem::create_directories(root + "/linked");
             chmod((root + "/linked").c_str(), 0700);
             // The link dangles, since the target is not made. Opening the lock through it with
             // O_CREAT would create the target, which is what untouched looks for.
             std::filesystem::create_symlink(root + "/target", root + "/linked" + lock_name);
             return root + "/linked";
         },
         root + "/target"},
        {"the lock a directory",
         [&] {
             std::filesystem::create_directories(root + "/dirlock" + lock_name);
             chmod((root + "/dirlock").c_str(), 0700);
             return root + "/dirlock";
         },
         ""},
        {"the lock a FIFO",
         [&] {
             std::filesystem::create_directories(root + "/fifo");
             chmod((root + "/fifo").c_str(), 0700);
             // Nobody has the other end open, so a plain blocking open for reading or writing
             // would wait here and the test would hang.
             mkfifo((root + "/fifo" + lock_name).c_str(), 0600);
             return root + "/fifo";
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The placement is made here, just before its path goes into the environment. The
        // fixture's value returns at the end of each round.
        const ScopedEnv runtime("XDG_RUNTIME_DIR", c.plant());
        testing::internal::CaptureStderr();
        {
            // Both locks live in a scope of their own, so they are released before the file is
            // removed below.
            SaverLock first;
            SaverLock second;
            EXPECT_TRUE(first.Held());
            EXPECT_EQ(first.Path(), Fallback());
            EXPECT_TRUE(second.TakenByOther());
        }
        const std::string said = testing::internal::GetCapturedStderr();
        // The message names the directory, so the expected text is Fallback() cut at its last
        // slash.
        EXPECT_NE(
            said.find("the saver's lock goes to " + Fallback().substr(0, Fallback().rfind('/'))),
            std::string::npos)
            << said;
        if (!c.untouched.empty()) {
            // symlink_status does not follow links, so even a dangling link left at this path
            // would count as something made there.
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(c.untouched)))
                << c.untouched;
        }
        std::filesystem::remove(Fallback());
    }
}

// When the private place is unsafe too, the saver runs without a lock and
// says so; nothing is made where the planted name points.
TEST_F(LockPlacementTest, WithoutAnySafePlaceTheSaverRunsAndSaysSo) {
    const std::string root = home_.Root();
    const std::string fallback = fallback_root_ + "/mirtea-" + std::to_string(getuid());
    const struct {
        const char* name;
        // False when this process cannot make the placement.
        std::function<bool()> plant;
    } cases[] = {
        {"a link",
         [&] {
             std::filesystem::create_directories(root + "/elsewhere");
             chmod((root + "/elsewhere").c_str(), 0700);
             std::filesystem::create_directory_symlink(root + "/elsewhere", fallback);
             return true;
         }},
        {"a plain file", [&] { return bool(std::ofstream(fallback) << "x"); }},
        {"another user's",
         [&] {
             std::filesystem::create_directories(fallback);
             // Only root can give a directory away.
             return chown(fallback.c_str(), 65534, 65534) == 0;
         }},
        {"writable by others",
         [&] {
             std::filesystem::create_directories(fallback);
             return chmod(fallback.c_str(), 0777) == 0;
         }},
    };
    // Without a runtime directory the private place is the one candidate, so a bad one there
    // leaves nowhere to go.
    const ScopedEnv no_runtime("XDG_RUNTIME_DIR", std::nullopt);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all takes away a planted link itself and not the directory it points to.
        std::filesystem::remove_all(fallback);
        // For an ordinary user the chown fails and the case is passed over. The directory it made
        // is cleared at the start of the next round.
        if (!c.plant())
            continue;
        testing::internal::CaptureStderr();
        {
            SaverLock first;
            EXPECT_FALSE(first.Held());
            // Neither held nor taken: no lock could be made at all. The 0 from
            // PreviousSaverInstance then lets the saver start as if it were the first.
            EXPECT_FALSE(first.TakenByOther());
            EXPECT_EQ(PreviousSaverInstance(), 0);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("mirtea: the saver's lock cannot be kept: " + fallback),
                  std::string::npos)
            << said;
        // Looked at in every round, though it is the link case that points there.
        EXPECT_FALSE(std::filesystem::exists(root + "/elsewhere/mirtea-saver-:7.lock"));
        std::filesystem::remove_all(fallback);
    }
}

}  // namespace
