#include "host/previous_instance.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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
    const char* name_;
    std::optional<std::string> saved_;
};

class PreviousInstanceTest : public test::EngineTest {
protected:
    PreviousInstanceTest()
        : runtime_(home_.Root() + "/run"),
          xdg_("XDG_RUNTIME_DIR", runtime_),
          wayland_("WAYLAND_DISPLAY", std::nullopt),
          display_("DISPLAY", ":7") {
        std::filesystem::create_directories(runtime_);
    }

    std::string runtime_;
    ScopedEnv xdg_;
    ScopedEnv wayland_;
    ScopedEnv display_;
};

TEST_F(PreviousInstanceTest, TheLockIsNamedAfterTheDisplay) {
    EXPECT_EQ(SaverLockPath(), runtime_ + "/mirtea-saver-:7.lock");
    {
        const ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-1");
        EXPECT_EQ(SaverLockPath(), runtime_ + "/mirtea-saver-wayland-1.lock");
    }
    {
        const ScopedEnv wayland("WAYLAND_DISPLAY", "/run/user/1000/wayland-0");
        EXPECT_EQ(SaverLockPath(), runtime_ + "/mirtea-saver-_run_user_1000_wayland-0.lock");
    }
    {
        const ScopedEnv display("DISPLAY", std::nullopt);
        EXPECT_EQ(SaverLockPath(), runtime_ + "/mirtea-saver-none.lock");
    }
    const ScopedEnv no_runtime("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(SaverLockPath(), "/tmp/mirtea-" + std::to_string(getuid()) + "/mirtea-saver-:7.lock");
}

TEST_F(PreviousInstanceTest, ASecondLockOnTheSameDisplayIsRefused) {
    SaverLock first;
    ASSERT_TRUE(first.Held());
    SaverLock second;
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.TakenByOther());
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
    SaverLock later;
    EXPECT_TRUE(later.TakenByOther());
    EXPECT_EQ(PreviousSaverInstance(), 0);
}

TEST_F(PreviousInstanceTest, WithoutARuntimeDirectoryAPrivateOneUnderTmpServes) {
    const ScopedEnv no_runtime("XDG_RUNTIME_DIR", std::nullopt);
    const ScopedEnv display("DISPLAY", "mirtea-test-" + std::to_string(getpid()));
    {
        SaverLock first;
        ASSERT_TRUE(first.Held());
        SaverLock second;
        EXPECT_TRUE(second.TakenByOther());
    }
    const std::filesystem::path lock = SaverLockPath();
    const auto permissions = std::filesystem::status(lock.parent_path()).permissions();
    EXPECT_EQ(permissions & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    std::filesystem::remove(lock);
}

TEST_F(PreviousInstanceTest, ASecondSaverMakesNoWindowAndEndsAtOnce) {
    win16::user::ResetMessageQueue();
    SaverLock running;
    ASSERT_TRUE(running.Held());
    char line[] = "/s";
    EXPECT_EQ(WinMain(win16::ProgramModule(), PreviousSaverInstance(), line, 1), 0);
    EXPECT_TRUE(win16::user::WindowList().empty());
    EXPECT_EQ(win16::user::FindWindowClass(SaverClassName), nullptr);
    EXPECT_EQ(win16::user::LiveProcInstanceCount(), 0);
}

}  // namespace
