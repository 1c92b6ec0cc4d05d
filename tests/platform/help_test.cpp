#include <gtest/gtest.h>

#include <vector>

#include "platform/companion.h"
#include "resources/help_pages.h"
#include "tests/win16/winhelp/widgets_application.h"
#include "win16/winhelp/winhelp.h"

namespace {

using help_test::HelpWindowNamed;

// A page's title, as its <title> gives it.
QString TitleOf(unsigned context) {
    const QString html = QString::fromUtf8(resources::FindHelpPage(context));
    const qsizetype start = html.indexOf("<title>") + 7;
    return html.mid(start, html.indexOf("</title>") - start);
}

// The program hands its pages to WinHelp at start; so does this test.
void RegisterPages() {
    std::vector<HelpTopic> topics;
    for (const resources::HelpPage& page : resources::HelpPages())
        topics.push_back({page.context, page.html});
    ASSERT_TRUE(RegisterHelpFile(kCompanionHelpFile, "ミルテア ヘルプ", topics));
}

TEST(HelpTest, EachContextShowsItsPageInOneReusedWindow) {
    RegisterPages();
    PxHelp(0, 0, 5);
    QTextBrowser* window = HelpWindowNamed(kCompanionHelpFile);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), TitleOf(5) + QString::fromUtf8(" - ミルテア ヘルプ"));
    EXPECT_TRUE(window->toPlainText().contains(QString::fromUtf8("待ち時間")));

    for (const unsigned context : {6u, 7u, 10u}) {
        window->close();
        PxHelp(0, 0, WORD(context));
        EXPECT_EQ(HelpWindowNamed(kCompanionHelpFile), window) << context;
        EXPECT_TRUE(window->isVisible()) << context;
        EXPECT_EQ(window->documentTitle(), TitleOf(context));
    }

    // A context without a page leaves the window as it was, shown or not.
    const QString before = window->toPlainText();
    PxHelp(0, 0, 99);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->toPlainText(), before);
    window->close();
    PxHelp(0, 0, 0);
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
