/*
 * Checks that a window made beforehand can be handed over to serve as the saver window.
 * SetGivenSaverWindow names it, CreateSaverWindow then adopts it instead of making one, and a
 * watch procedure set in between sees its messages before the saver's own procedure does. The
 * handed-over window and the watch are global, so the fixture clears them after each test.
 */
#include "host/given_window.h"

#include <gtest/gtest.h>

#include "engine/saver_window.h"
#include "host/saver_window_class.h"
#include "settings/program.h"
#include "tests/support/engine_fixture.h"
#include "win16/kernel/string_resource.h"
#include "win16/user/user.h"

namespace {

class GivenWindowTest : public test::EngineTest {
protected:
    GivenWindowTest() {
        win16::user::ResetMessageQueue();
        ProgramInstance = win16::ProgramModule();
    }
    ~GivenWindowTest() override {
        host::SetGivenSaverWindow(0);
        host::SetGivenWindowWatch(nullptr);
        // Walks a copy, because destroying a window changes the list. The windows go before their
        // class, which cannot be unregistered while one still uses it.
        for (const HWND window : std::vector<HWND>(win16::user::WindowList()))
            DestroyWindow(window);
        UnregisterClass(SaverClassName, ProgramInstance);
        SaverWindow = 0;
        win16::user::ResetMessageQueue();
    }
};

std::vector<UINT> seen;

// Records the message, then passes it on; without that call the saver's procedure would never see
// WM_CREATE and the show would not start.
LRESULT Watch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    seen.push_back(message);
    return CallWindowProc(host::GivenWindowClassProcedure(), window, message, wParam, lParam);
}

TEST_F(GivenWindowTest, TheGivenWindowBecomesTheSaverWindowAndStartsTheShow) {
    const HWND given = win16::user::NewWindowRecord(120, 90);
    ASSERT_NE(given, 0);
    host::SetGivenSaverWindow(given);
    seen.clear();
    host::SetGivenWindowWatch(Watch);

    ASSERT_EQ(CreateSaverWindow(ProgramInstance, 0), 1);
    EXPECT_EQ(SaverWindow, given);
    EXPECT_EQ(win16::user::WindowList().size(), 1u);
    // The watch saw the creation first and handed it to the saver's procedure,
    // which asked for the show's start.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), UINT(WM_CREATE));
    EXPECT_EQ(host::GivenWindowClassProcedure(), SCREENSAVERPROC);
    MSG message{};
    // No message loop runs here, so the test fetches the posted start message and dispatches it
    // itself.
    ASSERT_TRUE(PeekMessage(&message, given, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, ShowStartMessage);
    DispatchMessage(&message);
    EXPECT_NE(ShowTimer, 0u);

    // It ends as the saver window does: the position is stored.
    DestroyWindow(given);
    EXPECT_EQ(ShowAborted, 1);
    EXPECT_NE(ReadIni().find("次="), std::string::npos);
}

TEST_F(GivenWindowTest, AWindowThatIsGoneIsNotGiven) {
    const HWND given = win16::user::NewWindowRecord(10, 10);
    host::SetGivenSaverWindow(given);
    DestroyWindow(given);
    EXPECT_EQ(host::GivenSaverWindow(), 0);
    EXPECT_EQ(host::TakeGivenSaverWindow(SCREENSAVERPROC), 0);
}

}  // namespace
