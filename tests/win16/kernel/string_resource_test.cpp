#include "win16/kernel/string_resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "resources/string_table.h"
#include "win16/kernel/cp932.h"

namespace {

std::string Load(UINT id, int size = 256) {
    char buffer[256];
    int n = LoadString(win16::ProgramModule(), id, buffer, size);
    EXPECT_EQ(n, static_cast<int>(std::string(buffer).size()));
    std::string utf8;
    EXPECT_TRUE(win16::Cp932ToUtf8(buffer, utf8));
    return utf8;
}

TEST(StringResourceTest, EveryStringLoadsInCodePage932) {
    for (const auto& entry : resources::StringTable()) {
        SCOPED_TRACE(entry.id);
        EXPECT_EQ(Load(static_cast<UINT>(entry.id)), entry.text);
    }
    EXPECT_EQ(Load(1007), "ミルテア");
    EXPECT_EQ(Load(613), "(おまかせモード)");
}

TEST(StringResourceTest, CutsAtACharacterBoundary) {
    // "パスワード保護" is 14 bytes; a 22-byte buffer holds it, an 8-byte one
    // holds three whole characters (6 bytes), a 6-byte one two.
    EXPECT_EQ(Load(1000, 22), "パスワード保護");
    EXPECT_EQ(Load(1000, 8), "パスワ");
    EXPECT_EQ(Load(1000, 6), "パス");
    EXPECT_EQ(Load(1001, 13), "mirtea.ini");
    EXPECT_EQ(Load(1001, 5), "mirt");
}

TEST(StringResourceTest, RefusesUnknownIdsAndInstances) {
    char buffer[16] = "stale";
    EXPECT_EQ(LoadString(win16::ProgramModule(), 9999, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    std::strcpy(buffer, "stale");
    EXPECT_EQ(LoadString(0, 1007, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(
        LoadString(static_cast<HINSTANCE>(win16::ProgramModule() + 1), 1007, buffer, sizeof buffer),
        0);
    EXPECT_EQ(LoadString(win16::ProgramModule(), 1007, buffer, 0), 0);
}

}  // namespace
