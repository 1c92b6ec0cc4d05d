/*
 * Runs CheckUnlock against passwords written to a settings file and checks its answer, 1 or 0, and
 * how its prompt behaves while open. The prompt holds the calling thread in a modal loop, so a
 * test queues its steps with Script first and Qt timers run them inside that loop. The steps hand
 * their findings back through captured locals, which the test examines once the call has returned.
 * InvalidNoticeUp is global state shared with the dialog procedure: it tells the tests whether the
 * notice is open, and one test sets it by hand.
 */
#include "password/check_unlock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "password/password_prompt.h"
#include "resources/dialog_ids.h"
#include "tests/password/password_dialog_fixture.h"
#include "win16/user/qt/widget_windows.h"
#include "win16/user/user.h"

namespace {

using namespace resources;
using test::PasswordDialogTest;

class CheckUnlockTest : public PasswordDialogTest {};

TEST_F(CheckUnlockTest, AnswersFromTheFileAndThePromptAsTyped) {
    struct Case {
        const char* what;
        int protection;
        const char* stored;  // as typed; nullptr: none set
        const char* typed;   // nullptr: no prompt may open
        int expected;
    };
    const Case cases[] = {
        {"protection off, whatever is stored", 0, "secret", nullptr, 1},
        {"no password: empty input unlocks", 1, nullptr, "", 1},
        {"no password: any text is wrong", 1, nullptr, "a", 0},
        {"the stored password", 1, "Secret9", "Secret9", 1},
        {"in the other letter case", 1, "Secret9", "sECRET9", 1},
        {"a wrong one", 1, "Secret9", "Secret", 0},
        {"empty against a set one", 1, "Secret9", "", 0},
    };
    for (const Case& c : cases) {
        Settings(c.protection, c.stored);
        int prompts = 0;
        std::vector<QString> notice;
        if (c.typed != nullptr) {
            const std::string typed = c.typed;
            Script({
                [&, typed] {
                    // Finding the password field proves that the active window is the prompt and
                    // not the owner or a message box.
                    prompts += GetDlgItem(Active(), IDC_PROMPT_PASSWORD) != 0;
                    Type(IDC_PROMPT_PASSWORD, typed.c_str());
                    Key(Qt::Key_Return);
                },
                // The notice, when the password was wrong.
                [&] {
                    // After a right password no notice is up and this step must press nothing.
                    // After a wrong one, Return closes the notice so that CheckUnlock can return.
                    if (InvalidNoticeUp != 0) {
                        notice = Labels();
                        Key(Qt::Key_Return);
                    }
                },
            });
        }
        EXPECT_EQ(CheckUnlock(owner_), c.expected) << c.what;
        EXPECT_EQ(prompts, c.typed != nullptr ? 1 : 0) << c.what;
        // A wrong password is told, and the prompt is gone with it.
        const std::vector<QString> told{QString::fromUtf8("パスワードがまちがっています")};
        EXPECT_EQ(notice, c.expected == 0 ? told : std::vector<QString>{}) << c.what;
        EXPECT_EQ(InvalidNoticeUp, 0);
        // After a right password CheckUnlock returns before the second step is due, 80 ms after
        // the first. Waiting here lets that step run while notice, which it holds by reference,
        // still exists, and before the next case begins.
        QTest::qWait(200);
        EXPECT_EQ(GetActiveWindow(), owner_) << c.what;
    }
}

TEST_F(CheckUnlockTest, ThePromptStaysOverTheRunningShowUntilEscAndClosesNoOtherWay) {
    Settings(1, "secret");
    RECT frame{};
    int ticks_before = 0;
    HWND prompt = 0;
    bool open_after_closes = false;
    Script({
        [&] {
            prompt = Active();
            GetWindowRect(prompt, &frame);
            ticks_before = ticks_;
            // Alt+F4 on the field, then the window manager's close.
            Type(IDC_PROMPT_PASSWORD, "x");
            Key(Qt::Key_F4, Qt::AltModifier);
        },
        [&] { win16::user::qt::WidgetWindows::Current()->DialogOf(prompt)->close(); },
        [&] { SendMessage(prompt, WM_SYSCOMMAND, SC_CLOSE, 0); },
        [&] {
            open_after_closes = IsWindowVisible(prompt) && Active() == prompt;
            // The saver may not lose the prompt to another window.
            SendMessage(prompt, WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
            SendMessage(prompt, WM_SYSCOMMAND, SC_TASKLIST, 0);
            Key(Qt::Key_Escape);
        },
    });
    EXPECT_EQ(CheckUnlock(owner_), 0);
    EXPECT_TRUE(open_after_closes);
    // Three gaps of 80 ms lie between the first step and Escape, room for about 24 ticks of the 10
    // ms timer, so a slow machine still passes 5.
    EXPECT_GT(ticks_ - ticks_before, 5) << "the owner's timer stopped under the prompt";
    // Centred on the screen, as the halving rounds toward zero.
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Each size is halved by itself: 800 and 301 give 400 - 150 = 250, where halving the
    // difference would give 249.
    EXPECT_EQ(frame.left, GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2);
    EXPECT_EQ(frame.top, GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2);
    EXPECT_FALSE(IsWindow(prompt));
}

TEST_F(CheckUnlockTest, ThePromptKeepsTheActivationExceptToItsNotice) {
    Settings(1, "secret");
    bool refused = false;
    bool allowed = false;
    Script({[&] {
        const HWND prompt = Active();
        refused = DLGGETPASSWORD(prompt, WM_NCACTIVATE, FALSE, 0) == TRUE &&
                  DLGGETPASSWORD(prompt, WM_ACTIVATE, WA_INACTIVE, 0) == TRUE &&
                  DLGGETPASSWORD(prompt, WM_SYSCOMMAND, SC_PREVWINDOW, 0) == TRUE;
        // Raising the flag imitates an open notice without a message box. It must drop again
        // afterwards, since later tests read the same global.
        InvalidNoticeUp = 1;
        allowed = DLGGETPASSWORD(prompt, WM_NCACTIVATE, FALSE, 0) == FALSE &&
                  DLGGETPASSWORD(prompt, WM_SYSCOMMAND, SC_PREVWINDOW, 0) == FALSE;
        InvalidNoticeUp = 0;
        Key(Qt::Key_Escape);
    }});
    EXPECT_EQ(CheckUnlock(owner_), 0);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(allowed);
}

TEST_F(CheckUnlockTest, AFieldTakesAtMostTwentyBytes) {
    Settings(1, "abcdefghijklmnopqrst");
    Script({[&] {
        // Types 26 letters against a stored 20, a to t; the answer is 1 only if u to z were
        // dropped.
        Type(IDC_PROMPT_PASSWORD, "abcdefghijklmnopqrstuvwxyz");
        Key(Qt::Key_Return);
    }});
    EXPECT_EQ(CheckUnlock(owner_), 1);
}

}  // namespace
