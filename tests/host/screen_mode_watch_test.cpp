#include "host/screen_mode_watch.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/saver_window.h"
#include "host/saver_base_proc.h"
#include "host/saver_window_class.h"
#include "host/win_main.h"
#include "platform/show_session.h"
#include "settings/program.h"
#include "tests/support/engine_fixture.h"
#include "win16/kernel/string_resource.h"
#include "win16/user/user.h"

namespace {

enum class Ending { Key, Exit };

// No display: time moves on by whatever the queue waits for. At one wait the
// show is ended from inside it, by a key as a user ends it or by the start of
// exit() as Qt's exit on a broken connection would be.
class EndAtWait : public win16::user::IdleEventSource {
public:
    EndAtWait(win16::ManualClock* clock, int wait, Ending ending)
        : IdleEventSource(clock), end_at_(wait), ending_(ending) {}
    void WaitForEvents(DWORD timeout_ms) override {
        IdleEventSource::WaitForEvents(timeout_ms);
        if (++waits_ != end_at_)
            return;
        window = SaverWindow;
        if (ending_ == Ending::Key) {
            win16::user::PostKeyMessage(SaverWindow, WM_KEYDOWN, VK_SPACE, 0, " ");
            return;
        }
        host::EndShowAtExit();
        window_lived_after_exit = IsWindow(window) != FALSE;
        // So that a show the exit did not end still ends, password or not.
        if (window_lived_after_exit)
            PostMessage(SaverWindow, WM_CLOSE, 0, 0);
    }
    HWND window = 0;
    bool window_lived_after_exit = true;

private:
    int waits_ = 0;
    int end_at_;
    Ending ending_;
};

class ScreenModeWatchTest : public test::EngineTest {
protected:
    ScreenModeWatchTest() {
        win16::user::ResetMessageQueue();
        win16::user::ResetInputState();
        win16::SetScreenSize(80, 60);
        SaverInput = {};
    }
    ~ScreenModeWatchTest() override {
        win16::user::SetEventSource(nullptr);
        UnregisterClass(SaverClassName, 0);
        SaverWindow = 0;
        SaverInput = {};
        win16::user::ResetMessageQueue();
    }

    struct Run {
        int exit_code = -1;
        // 次 as the run's end left it, and after an exit that came later.
        std::string resume;
        std::string resume_after_later_exit;
    };

    // Runs the saver as main does, under the watch. Between the loop's end
    // and the watch's, an exit finds the show ended: it must not store again,
    // which the changed 次 would show.
    Run RunSaver() {
        Run run;
        std::string line = "/s";
        // No display lets a program grab, and the watch says so.
        ::testing::internal::CaptureStderr();
        {
            const host::ScreenModeWatch watch(true);
            run.exit_code = WinMain(win16::ProgramModule(), 0, line.data(), 1);
            run.resume = Resume();
            WriteIni(std::regex_replace(ReadIni(), std::regex("次=[0-9]+"), "次=77"));
            host::EndShowAtExit();
            run.resume_after_later_exit = Resume();
        }
        ::testing::internal::GetCapturedStderr();
        return run;
    }

    std::string Resume() const {
        std::smatch found;
        const std::string ini = ReadIni();
        return std::regex_search(ini, found, std::regex("次=([0-9]+)")) ? found[1].str() : "";
    }
};

// The show's end runs once, whichever way comes first: an exit inside the
// show's wait ends it as a key at that wait does, password or not, and leaves
// nothing running; an exit after the end changes nothing.
TEST_F(ScreenModeWatchTest, AnExitDuringTheShowEndsItOnceAsAKeyWould) {
    struct Case {
        const char* name;
        Ending ending;
        bool password;
    };
    const Case cases[] = {
        {"a key", Ending::Key, false},
        {"an exit", Ending::Exit, false},
        {"an exit with a password", Ending::Exit, true},
    };
    std::string key_resume;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteShowList({WritePicture("a.png", 20, 10, 0x336699u) + ",フェイドイン",
                       WritePicture("b.png", 10, 20, 0x996633u) + ",フェイドイン",
                       WritePicture("c.png", 12, 12, 0x669933u) + ",フェイドイン"});
        if (c.password)
            WriteIni(ReadIni() + "パスワード保護=1\r\n");
        win16::ManualClock clock(1000);
        EndAtWait source(&clock, 40, c.ending);
        win16::user::SetEventSource(&source);
        // Whatever tests before this one left is not the show's.
        const int attaches = platform::AttachCount();
        const int timers = win16::user::LiveTimerCount();

        const Run run = RunSaver();
        EXPECT_EQ(run.exit_code, 0);
        ASSERT_NE(source.window, 0);
        if (c.ending == Ending::Exit) {
            EXPECT_FALSE(source.window_lived_after_exit);
        }
        EXPECT_TRUE(win16::user::WindowList().empty());
        EXPECT_EQ(ShowAborted, 1);
        EXPECT_EQ(platform::AttachCount(), attaches);
        EXPECT_EQ(win16::user::LiveTimerCount(), timers);
        EXPECT_NE(run.resume, "");
        if (c.ending == Ending::Key)
            key_resume = run.resume;
        EXPECT_EQ(run.resume, key_resume);
        EXPECT_EQ(run.resume_after_later_exit, "77");

        win16::user::SetEventSource(nullptr);
        UnregisterClass(SaverClassName, 0);
        SaverInput = {};
        win16::user::ResetMessageQueue();
    }
}

}  // namespace
