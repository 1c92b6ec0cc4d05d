#include "host/win_main.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/saver_window.h"
#include "host/check_unlock.h"
#include "host/help_filter_hook.h"
#include "host/saver_base_proc.h"
#include "host/saver_window_class.h"
#include "platform/show_session.h"
#include "settings/program.h"
#include "tests/support/engine_fixture.h"
#include "win16/kernel/string_resource.h"
#include "win16/user/user.h"

namespace {

// No display: time moves on by whatever the queue waits for, and after some
// waits a key is pressed on the saver window, as a user would.
class KeyAfterWaits : public win16::user::IdleEventSource {
public:
    KeyAfterWaits(win16::ManualClock* clock, int waits)
        : IdleEventSource(clock), waits_left_(waits) {}
    void WaitForEvents(DWORD timeout_ms) override {
        IdleEventSource::WaitForEvents(timeout_ms);
        ++waits;
        if (--waits_left_ == 0) {
            hook_instances_while_running = win16::user::LiveProcInstanceCount();
            window_while_running = SaverWindow;
            win16::user::PostKeyMessage(SaverWindow, WM_KEYDOWN, VK_SPACE, 0, " ");
        }
    }
    int waits = 0;
    int hook_instances_while_running = -1;
    HWND window_while_running = 0;

private:
    int waits_left_;
};

class WinMainTest : public test::EngineTest {
protected:
    WinMainTest() {
        win16::user::ResetMessageQueue();
        win16::user::ResetInputState();
        win16::SetScreenSize(80, 60);
        SaverInput = {};
    }
    ~WinMainTest() override {
        win16::user::SetEventSource(nullptr);
        UnregisterClass(SaverClassName, 0);
        SaverWindow = 0;
        SaverInput = {};
        win16::user::ResetMessageQueue();
    }

    int Run(const char* line) {
        std::string copy(line);
        return WinMain(win16::ProgramModule(), 0, copy.data(), 1);
    }
};

TEST_F(WinMainTest, TheSaverRunsUntilAKeyAndTearsDown) {
    WriteShowList({WritePicture("a.png", 20, 10, 0x336699u) + ",フェイドイン",
                   WritePicture("b.png", 10, 20, 0x996633u) + ",フェイドイン"});
    win16::ManualClock clock(1000);
    KeyAfterWaits source(&clock, 40);
    win16::user::SetEventSource(&source);

    EXPECT_EQ(Run("/S"), 0);
    EXPECT_EQ(source.waits, 40);
    // The F1 hook lived through the run and is gone after it.
    EXPECT_EQ(source.hook_instances_while_running, 1);
    EXPECT_EQ(win16::user::LiveProcInstanceCount(), 0);
    EXPECT_NE(HelpMessage, 0u);
    EXPECT_NE(source.window_while_running, 0);
    EXPECT_FALSE(IsWindow(source.window_while_running));
    EXPECT_TRUE(win16::user::WindowList().empty());
    EXPECT_EQ(ShowAborted, 1);
    EXPECT_EQ(platform::AttachCount(), 0);
    EXPECT_EQ(win16::user::LiveTimerCount(), 0);
    // The product name came from the strings, and the position was stored.
    EXPECT_EQ(test::FromCp932(ProductName), "ミルテア");
    EXPECT_NE(ReadIni().find("次="), std::string::npos);
}

// Ends the open configuration dialog as its ｷｬﾝｾﾙ would, from its own loop.
void CancelOpenDialog(HWND, UINT, UINT id, DWORD) {
    for (const HWND window : win16::user::WindowList())
        if (win16::user::IsDialogWindow(window) && IsWindowVisible(window))
            SendMessage(window, WM_COMMAND, 2, 0);
    KillTimer(0, id);
}

TEST_F(WinMainTest, TheConfigurationEndsWith1AndLetsTheLibraryGo) {
    for (const char* line : {"/c", "", "/s "}) {
        SCOPED_TRACE(line);
        SaverWindow = 1;
        const UINT timer = SetTimer(0, 0, 50, CancelOpenDialog);
        EXPECT_EQ(Run(line), 1);
        EXPECT_EQ(SaverWindow, 0);
        EXPECT_EQ(win16::user::FindWindowClass(SaverClassName), nullptr);
        EXPECT_EQ(win16::user::LiveProcInstanceCount(), 0);
        // Without a screen the dialog does not come up, and the library it
        // took is let go all the same.
        EXPECT_EQ(platform::AttachCount(), 0);
        KillTimer(0, timer);
    }
}

TEST_F(WinMainTest, ASaverWindowIsTheWholeTopmostScreen) {
    ProgramInstance = win16::ProgramModule();
    ASSERT_EQ(CreateSaverWindow(ProgramInstance, 0), 1);
    const win16::user::WindowRecord* record = win16::user::LookupWindow(SaverWindow);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->width, 80);
    EXPECT_EQ(record->height, 60);
    EXPECT_EQ(record->ex_style & WS_EX_TOPMOST, WS_EX_TOPMOST);
    EXPECT_EQ(record->style, WS_POPUP | WS_VISIBLE);
    const WNDCLASS* saver_class = win16::user::FindWindowClass(SaverClassName);
    ASSERT_NE(saver_class, nullptr);
    EXPECT_EQ(saver_class->style, 0x080Bu);
    EXPECT_EQ(saver_class->lpfnWndProc, SCREENSAVERPROC);
    EXPECT_EQ(saver_class->hCursor, 0);
    // The class stays: a second window cannot register it again.
    const HWND first = SaverWindow;
    EXPECT_EQ(CreateSaverWindow(ProgramInstance, 0), 0);
    DestroyWindow(first);
}

}  // namespace
