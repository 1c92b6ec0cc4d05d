#include <gtest/gtest.h>

#include "platform/companion.h"
#include "resources/help_pages.h"
#include "tests/win16/winhelp/widgets_application.h"

namespace {

using help_test::HelpWindowNamed;

// A page's title, as its <title> gives it.
QString TitleOf(unsigned context) {
    const QString html = QString::fromUtf8(resources::FindHelpPage(context));
    const qsizetype start = html.indexOf("<title>") + 7;
    return html.mid(start, html.indexOf("</title>") - start);
}

TEST(HelpTest, EachContextShowsItsPageInOneReusedWindow) {
    PxHelp(0, 0, 5);
    QTextBrowser* window = HelpWindowNamed("companion");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), TitleOf(5) + QString::fromUtf8(" - ミルテア ヘルプ"));
    EXPECT_TRUE(window->toPlainText().contains(QString::fromUtf8("待ち時間")));

    for (const unsigned context : {6u, 7u, 10u}) {
        window->close();
        PxHelp(0, 0, WORD(context));
        EXPECT_EQ(HelpWindowNamed("companion"), window) << context;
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
