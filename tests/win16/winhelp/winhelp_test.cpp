/*
 * Drives the help calls on real Qt widgets and checks the windows that result: visibility, title,
 * text and whether the same object is used again. Windows and registrations are shared by the
 * whole process, so the fixture registers the same two pages before each test and quits the file
 * after it. A window is looked up by object name, which finds hidden ones too, so being closed is
 * checked with isVisible.
 */
#include "win16/winhelp/winhelp.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

#include "tests/win16/winhelp/widgets_application.h"
#include "win16/winhelp/help_window.h"

namespace {

using help_test::HelpWindowCount;
using help_test::HelpWindowNamed;

constexpr char kPassword[] =
    "<html><head><title>パスワードの変更</title></head><body><p>新しいパスワードを二度入力します。"
    "</p></body></html>";
constexpr char kOther[] = "<html><body><p>別のページ</p></body></html>";
// 9000 stands before 12, so the HELP_CONTENTS check can tell the lowest context number from the
// first array element.
constexpr HelpTopic kTopics[] = {{9000, kPassword}, {12, kOther}};

class WinHelpTest : public ::testing::Test {
protected:
    // Registering again replaces the file's pages whole, so what one test registers does not reach
    // the next.
    WinHelpTest() { EXPECT_TRUE(RegisterHelpFile("control.hlp", "ミルテア ヘルプ", kTopics)); }
    ~WinHelpTest() override { WinHelp(0, "control.hlp", HELP_QUIT, 0); }
};

TEST_F(WinHelpTest, AContextShowsItsPageInJapaneseAndQuitClosesIt) {
    // HelpWindowNamed compares case exactly, so the upper-case call must both find the file and
    // name its window in lower case.
    ASSERT_TRUE(WinHelp(0, "CONTROL.HLP", HELP_CONTEXT, 9000));
    QTextBrowser* window = HelpWindowNamed("control.hlp");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("パスワードの変更 - ミルテア ヘルプ"));
    EXPECT_TRUE(
        window->toPlainText().contains(QString::fromUtf8("新しいパスワードを二度入力します。")));

    EXPECT_TRUE(WinHelp(0, "control.hlp", HELP_QUIT, 0));
    // Quitting has to hide the window and not delete it, as the pointer is still read here.
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(WinHelp(0, "control.hlp", HELP_QUIT, 0)) << "quitting again is no failure";
}

TEST_F(WinHelpTest, OneWindowPerFileIsReusedAndComesBackAfterEsc) {
    ASSERT_TRUE(WinHelp(0, "control.hlp", HELP_CONTEXT, 9000));
    QTextBrowser* window = HelpWindowNamed("control.hlp");
    ASSERT_NE(window, nullptr);
    // Compared with itself later and not with 1, since hidden windows of other names may also be
    // counted.
    const int windows = HelpWindowCount();
    ASSERT_TRUE(WinHelp(0, "control.hlp", HELP_CONTEXT, 12));
    EXPECT_EQ(HelpWindowNamed("control.hlp"), window);
    EXPECT_EQ(HelpWindowCount(), windows);
    EXPECT_TRUE(window->toPlainText().contains(QString::fromUtf8("別のページ")));
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("ミルテア ヘルプ"))
        << "a page without a title";

    // sendEvent delivers at once, without an event loop, so the window is already hidden on
    // return.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &escape);
    EXPECT_FALSE(window->isVisible());
    ASSERT_TRUE(WinHelp(0, "control.hlp", HELP_CONTENTS, 0));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(HelpWindowNamed("control.hlp"), window);
    EXPECT_TRUE(window->toPlainText().contains(QString::fromUtf8("別のページ")))
        << "the contents are the first page by context";

    // Another name has a window of its own.
    ASSERT_TRUE(win16::winhelp::ShowHelpWindow("elsewhere", "ヘルプ", kPassword));
    EXPECT_NE(HelpWindowNamed("elsewhere"), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(win16::winhelp::CloseHelpWindow("elsewhere"));
    // Closing a window that is already closed gives false here, while HELP_QUIT on a closed file
    // still gives true.
    EXPECT_FALSE(win16::winhelp::CloseHelpWindow("elsewhere"));
    EXPECT_FALSE(win16::winhelp::CloseHelpWindow("never made"));
}

TEST_F(WinHelpTest, FailuresShowNothing) {
    WinHelp(0, "control.hlp", HELP_QUIT, 0);
    const struct {
        LPCSTR file;
        UINT command;
        DWORD data;
    } failures[] = {
        {"other.hlp", HELP_CONTEXT, 9000},                                       // no such file
        {nullptr, HELP_CONTEXT, 9000},     {"control.hlp", HELP_CONTEXT, 9001},  // no such context
        {"control.hlp", 0x0004, 0},  // a command not offered
        {"other.hlp", HELP_QUIT, 0},
    };
    for (const auto& f : failures) {
        EXPECT_FALSE(WinHelp(0, f.file, f.command, f.data)) << f.command << " " << f.data;
        const QTextBrowser* window = HelpWindowNamed("control.hlp");
        EXPECT_TRUE(window == nullptr || !window->isVisible());
    }
}

TEST_F(WinHelpTest, RegistrationRefusesWhatCouldNotBeShown) {
    const HelpTopic twice[] = {{1, kOther}, {1, kPassword}};
    const HelpTopic no_page[] = {{1, nullptr}};
    EXPECT_FALSE(RegisterHelpFile("control.hlp", "x", twice));
    EXPECT_FALSE(RegisterHelpFile("control.hlp", "x", no_page));
    EXPECT_FALSE(RegisterHelpFile(nullptr, "x", kTopics));
    EXPECT_FALSE(RegisterHelpFile("", "x", kTopics));
    EXPECT_FALSE(RegisterHelpFile("control.hlp", nullptr, kTopics));
    // The refused calls that named control.hlp must leave the fixture's pages in place.
    EXPECT_TRUE(WinHelp(0, "control.hlp", HELP_CONTEXT, 9000)) << "the first registration stands";
    // A new registration replaces the old one whole.
    const HelpTopic one[] = {{5, kOther}};
    ASSERT_TRUE(RegisterHelpFile("Control.hlp", "ヘルプ", one));
    EXPECT_FALSE(WinHelp(0, "control.hlp", HELP_CONTEXT, 9000));
    EXPECT_TRUE(WinHelp(0, "control.hlp", HELP_CONTEXT, 5));
}

}  // namespace
