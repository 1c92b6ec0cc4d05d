#include "win16/kernel/string_resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "resources/string_table.h"
#include "win16/kernel/cp932.h"
#include "win16/kernel/global_memory.h"

namespace {

std::string Load(UINT id, int size = 256) {
    char buffer[256];
    int n = LoadString(win16::ProgramModule(), id, buffer, size);
    EXPECT_EQ(n, static_cast<int>(std::string(buffer).size()));
    std::string utf8;
    EXPECT_TRUE(win16::Cp932ToUtf8(buffer, utf8));
    return utf8;
}

class StringResourceTest : public ::testing::Test {
protected:
    StringResourceTest() {
        EXPECT_TRUE(win16::RegisterStringTable(win16::ProgramModule(), resources::StringTable()));
    }
};

TEST_F(StringResourceTest, EveryStringOfTheProgramLoadsInCodePage932) {
    for (const auto& entry : resources::StringTable()) {
        SCOPED_TRACE(entry.id);
        EXPECT_EQ(Load(entry.id), entry.text);
    }
    EXPECT_EQ(Load(1007), "ミルテア");
    EXPECT_EQ(Load(613), "(おまかせモード)");
}

TEST_F(StringResourceTest, CutsAtACharacterBoundary) {
    // "パスワード保護" is 14 bytes; a 22-byte buffer holds it, an 8-byte one
    // holds three whole characters (6 bytes), a 6-byte one two.
    EXPECT_EQ(Load(1000, 22), "パスワード保護");
    EXPECT_EQ(Load(1000, 8), "パスワ");
    EXPECT_EQ(Load(1000, 6), "パス");
    EXPECT_EQ(Load(1001, 13), "mirtea.ini");
    EXPECT_EQ(Load(1001, 5), "mirt");
}

TEST_F(StringResourceTest, RefusesUnknownIdsAndInstances) {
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

TEST_F(StringResourceTest, ATableIsTheRegisteringModulesOwnAndReplacesTheOneBefore) {
    // The entries are copied: the caller's texts may go once registered.
    std::string spoken = "テスト";
    const win16::StringResource own[] = {{7, spoken.c_str()}, {8, "\xF0\x9F\x8D\xB5"}};
    ASSERT_TRUE(win16::RegisterStringTable(win16::ProgramModule(), own));
    spoken = "gone";
    EXPECT_EQ(Load(7), "テスト");
    EXPECT_EQ(Load(1007), "");  // the program's table is replaced, not merged
    // A text code page 932 cannot hold loads as missing, never mangled.
    char buffer[16] = "stale";
    EXPECT_EQ(LoadString(win16::ProgramModule(), 8, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");

    // Only a module takes a table: any other handle is refused and gains none.
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(memory, 0);
    EXPECT_FALSE(win16::RegisterStringTable(memory, own));
    EXPECT_EQ(LoadString(memory, 7, buffer, sizeof buffer), 0);
    EXPECT_FALSE(win16::RegisterStringTable(0, own));
    GlobalFree(memory);
}

}  // namespace
