/*
 * Runs the password change dialog in its own modal loop and drives it with scripted steps that
 * type, press keys and look at the controls. A test sets the stored password, hands its steps to
 * Script and then calls Run, which returns only when the dialog has ended. The steps therefore
 * save what they see in variables outside themselves, and the checks follow after Run. A message
 * box opened by one step is met by the next, so the order of the steps mirrors the windows as they
 * come up.
 */
#include "password/change_password.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>

#include "password/scramble.h"
#include "resources/dialog_ids.h"
#include "settings/program.h"
#include "settings/resource_texts.h"
#include "tests/password/password_dialog_fixture.h"
#include "win16/kernel/text.h"
#include "win16/user/qt/widget_windows.h"
#include "win16/user/user.h"
#include "win16/winhelp/winhelp.h"

namespace {

using namespace resources;
using test::PasswordDialogTest;

class ChangePasswordTest : public PasswordDialogTest {
protected:
    // Gives the dialog's result: 1 when OK was accepted, 0 when it was cancelled. It blocks, so
    // the script must be set first and its last step must lead to the dialog closing.
    int Run() {
        return DialogBox(ProgramInstance, MAKEINTRESOURCE(IDD_CHANGE_PASSWORD), owner_,
                         reinterpret_cast<FARPROC>(DLGCHANGEPASSWORD));
    }
    // Looks up the active window at each call, so it reads the dialog only while no message box or
    // help window is in front.
    static bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(Active(), id)) != FALSE; }
    // DM_GETDEFID puts a flag in the high word and the id in the low one.
    static int DefaultId() { return LOWORD(SendMessage(Active(), DM_GETDEFID, 0, 0)); }
    static std::string Text(int id) {
        char text[32] = "";
        GetDlgItemText(Active(), id, text, sizeof text);
        return text;
    }
    static std::string Scrambled(const char* typed) {
        // Room for 20 characters and the terminator; lstrcpyn cuts anything longer. The scramble
        // then works in place.
        char text[21] = "";
        lstrcpyn(text, typed, sizeof text);
        ScramblePassword(text);
        return text;
    }
    // The message box that is open: its texts, then OK.
    std::vector<QString> told_;
    std::function<void()> Acknowledge() {
        return [this] {
            // The labels must be read before Return closes the box they belong to.
            told_ = Labels();
            Key(Qt::Key_Return);
        };
    }
};

TEST_F(ChangePasswordTest, WithNoPasswordOkWaitsForTheNewOneAndStoresIt) {
    Settings(0, nullptr);
    struct Seen {
        bool old_enabled, ok_enabled;
        int default_id;
    };
    std::vector<Seen> seen;
    const auto look = [&] {
        // Taken three times: at the start, with "ab" typed, and with the field emptied again.
        seen.push_back({Enabled(IDC_OLD_PASSWORD), Enabled(IDC_OK), DefaultId()});
    };
    Script({
        look,
        [&] { Type(IDC_NEW_PASSWORD, "ab"); },
        look,
        [&] {
            // One press for each letter of "ab".
            Key(Qt::Key_Backspace);
            Key(Qt::Key_Backspace);
        },
        look,
        [&] {
            Type(IDC_NEW_PASSWORD, "Neko");
            Type(IDC_RETYPE_PASSWORD, "neko");
            Key(Qt::Key_Return);
        },
    });
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(seen.size(), 3u);
    // With no password set there is no old one to ask for, so its field is off.
    EXPECT_FALSE(seen[0].old_enabled);
    EXPECT_FALSE(seen[0].ok_enabled);
    EXPECT_EQ(seen[0].default_id, IDC_CANCEL);
    EXPECT_TRUE(seen[1].ok_enabled);
    EXPECT_EQ(seen[1].default_id, IDC_OK);
    // OK follows whether the new field holds text, and goes off again when it is emptied. The
    // default button moves with it, so Return never falls on a disabled OK.
    EXPECT_FALSE(seen[2].ok_enabled);
    EXPECT_EQ(seen[2].default_id, IDC_CANCEL);
    // The retyped one matches in any letter case; the stored form is the
    // scramble, never the text.
    EXPECT_EQ(StoredValue(), Scrambled("NEKO"));
    EXPECT_NE(StoredValue(), "Neko");
}

TEST_F(ChangePasswordTest, WithAPasswordTheOldOneComesFirstAndMistakesEmptyTheFields) {
    Settings(1, "old");
    // Both flags start as the opposite of what is expected, so a step that never ran makes the
    // test fail.
    bool new_enabled_at_start = true;
    bool new_enabled_after_old = false;
    std::vector<QString> wrong_old, mismatch;
    std::vector<std::string> after_wrong_old, after_mismatch;
    const auto fields = [] {
        return std::vector<std::string>{Text(IDC_OLD_PASSWORD), Text(IDC_NEW_PASSWORD),
                                        Text(IDC_RETYPE_PASSWORD)};
    };
    Script({
        [&] {
            // Joined with || here and && below, so that the checks prove both fields off at the
            // start and both on later.
            new_enabled_at_start = Enabled(IDC_NEW_PASSWORD) || Enabled(IDC_RETYPE_PASSWORD);
            Type(IDC_OLD_PASSWORD, "olt");
        },
        [&] {
            // The wrong "olt" has already enabled the new fields: any old text does that, and
            // whether it is right is tested only at OK.
            new_enabled_after_old = Enabled(IDC_NEW_PASSWORD) && Enabled(IDC_RETYPE_PASSWORD);
            Type(IDC_NEW_PASSWORD, "new");
            Type(IDC_RETYPE_PASSWORD, "new");
            Key(Qt::Key_Return);
        },
        [&] {
            wrong_old = Labels();
            Key(Qt::Key_Return);
        },
        [&] {
            after_wrong_old = fields();
            // Accepted further on although "old" was set, so letter case does not matter for the
            // old password either.
            Type(IDC_OLD_PASSWORD, "OLD");
        },
        [&] {
            Type(IDC_NEW_PASSWORD, "new");
            Type(IDC_RETYPE_PASSWORD, "neu");
            Key(Qt::Key_Return);
        },
        [&] {
            mismatch = Labels();
            Key(Qt::Key_Return);
        },
        [&] {
            after_mismatch = fields();
            // The right old one with nothing new takes the password away.
            Key(Qt::Key_Return);
        },
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_FALSE(new_enabled_at_start);
    EXPECT_TRUE(new_enabled_after_old);
    ASSERT_FALSE(wrong_old.empty());
    EXPECT_TRUE(wrong_old[0].startsWith(QString::fromUtf8("古いパスワードが正しくありません")));
    // A wrong old password empties the three fields, while a mismatch below keeps the accepted
    // "OLD" and empties only the new pair.
    EXPECT_EQ(after_wrong_old, (std::vector<std::string>{"", "", ""}));
    ASSERT_FALSE(mismatch.empty());
    EXPECT_TRUE(mismatch[0].startsWith(QString::fromUtf8("新しいパスワードと再入力した")));
    EXPECT_EQ(after_mismatch, (std::vector<std::string>{"OLD", "", ""}));
    EXPECT_EQ(StoredValue(), "");
}

TEST_F(ChangePasswordTest, CancelKeepsThePassword) {
    Settings(1, "old");
    Script({[&] { Type(IDC_OLD_PASSWORD, "old"); },
            [&] {
                Type(IDC_NEW_PASSWORD, "new");
                Type(IDC_RETYPE_PASSWORD, "new");
                Key(Qt::Key_Escape);
            }});
    EXPECT_EQ(Run(), 0);
    // The fields held a valid change, so only the cancel kept it from being stored.
    EXPECT_EQ(StoredValue(), Scrambled("old"));
}

TEST_F(ChangePasswordTest, AFileThatCannotBeWrittenKeepsTheDialogOpenAndSaysSo) {
    // A directory where the file belongs: it reads as empty and never writes.
    std::filesystem::create_directories(home_.SettingsDir() + "/mirtea.ini");
    Script({
        [&] {
            Type(IDC_NEW_PASSWORD, "new");
            Type(IDC_RETYPE_PASSWORD, "new");
            Key(Qt::Key_Return);
        },
        Acknowledge(),
        [&] { Key(Qt::Key_Escape); },
    });
    // The 0 comes from the Escape after the message; a failed save must not end the dialog with 1.
    EXPECT_EQ(Run(), 0);
    ASSERT_FALSE(told_.empty());
    EXPECT_TRUE(told_[0].startsWith(QString::fromUtf8("新しいパスワードを保存できませんでした")));
}

TEST_F(ChangePasswordTest, HelpShowsItsTopicAndLeavingTheDialogClosesIt) {
    static const HelpTopic topics[] = {{9000, "<html><title>パスワード</title></html>"}};
    ASSERT_TRUE(RegisterHelpFile("control.hlp", "ヘルプ", topics));
    Settings(0, nullptr);
    // False when the help window does not exist as well as when it is hidden.
    const auto help_shown = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "help-window:control.hlp")
                return window->isVisible();
        return false;
    };
    bool shown_by_button = false;
    bool shown_by_message = false;
    // The help window takes the activation; the dialog is reached by hand.
    HWND dialog = 0;
    Script({
        [&] {
            dialog = Active();
            QTest::mouseClick(Control(IDC_PASSWORD_HELP), Qt::LeftButton);
        },
        [&] {
            shown_by_button = help_shown();
            // Closes what the button opened, so that help seen in the next step can only come from
            // the posted message.
            WinHelp(0, "control.hlp", HELP_QUIT, 0);
            // A name registered twice gives the same number, so this is the message the dialog
            // knows under ProductName. Being posted, it is handled after this step returns.
            PostMessage(dialog, RegisterWindowMessage(ProductName), 0, 0);
        },
        [&] {
            shown_by_message = help_shown();
            // Clicks the dialog's own button, which works while the help window holds the
            // activation.
            QTest::mouseClick(win16::user::qt::ControlWidget(GetDlgItem(dialog, IDC_CANCEL)),
                              Qt::LeftButton);
        },
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(shown_by_button);
    EXPECT_TRUE(shown_by_message);
    EXPECT_NE(HelpStarted, 0);
    // No step closes the help shown by the message, so it was the end of the dialog that did.
    EXPECT_FALSE(help_shown());
}

TEST_F(ChangePasswordTest, HelpThatFailsIsTold) {
    Settings(0, nullptr);
    Script({
        [&] {
            // No file of that name is registered in this run.
            lstrcpyn(HelpFileName, "none.hlp", sizeof HelpFileName);
            QTest::mouseClick(Control(IDC_PASSWORD_HELP), Qt::LeftButton);
        },
        Acknowledge(),
        [&] { Key(Qt::Key_Escape); },
    });
    EXPECT_EQ(Run(), 0);
    // Stays 0 after the failure, where the test above finds it set once help was shown.
    EXPECT_EQ(HelpStarted, 0);
    ASSERT_FALSE(told_.empty());
    EXPECT_TRUE(told_[0].startsWith(QString::fromUtf8("ヘルプを起動するのに必要なメモリ")));
}

}  // namespace
