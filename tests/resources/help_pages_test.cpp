/*
 * Looks up the help page of each dialog by its context number and checks its title and closing
 * tag, then that the table has no further pages.
 */
#include "resources/help_pages.h"

#include <gtest/gtest.h>

#include <string>

namespace resources {
namespace {

TEST(HelpPagesTest, EveryDialogWithHelpHasAPageAndNoOtherContextDoes) {
    const struct {
        unsigned context;
        const char* title;
    } pages[] = {
        {5, "<title>ミルテアの設定</title>"},         {6, "<title>画面の設定</title>"},
        {7, "<title>サウンドファイルの選択</title>"}, {10, "<title>イメージファイルの追加</title>"},
        {9000, "<title>パスワードの変更</title>"},
    };
    for (const auto& page : pages) {
        const char* html = FindHelpPage(page.context);
        // Has to stop here on a missing page, because a std::string cannot be built from a null
        // pointer.
        ASSERT_NE(html, nullptr) << page.context;
        const std::string text(html);
        EXPECT_NE(text.find(page.title), std::string::npos) << page.context;
        EXPECT_NE(text.find("</html>"), std::string::npos) << "cut short: " << page.context;
    }
    EXPECT_EQ(HelpPages().size(), std::size(pages));
    EXPECT_EQ(FindHelpPage(0), nullptr);
    EXPECT_EQ(FindHelpPage(8), nullptr);
}

}  // namespace
}  // namespace resources
