#include "win16/kernel/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// 表 is 0x95 0x5C: its trail byte is "\". ア is 0x83 0x41, ャ 0x83 0x61: trail
// bytes that look like "A" and "a". 0x81 0x43 is the full-width comma, whose
// trail byte is "C"; 0x82 0x2C is no character (0x2C cannot trail).
constexpr char kHyou[] = "\x95\x5C";

TEST(TextTest, CompareWalksCharacters) {
    struct Row {
        const char* a;
        const char* b;
        int exact;   // sign of lstrcmp
        int folded;  // sign of lstrcmpi
    };
    const Row rows[] = {
        {"abc", "abc", 0, 0},
        {"abc", "ABC", 1, 0},
        {"ab", "abc", -1, -1},
        {"\x83\x61", "\x83\x41", 1, 1},  // ャ and ア differ even without case
        {"x\x83\x61", "X\x83\x61", 1, 0},
        {"", "", 0, 0},
        {nullptr, "", 0, 0},
        {"\xFF", "a", 1, 1},  // bytes compare unsigned
    };
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.a ? row.a : "(null)") + " / " + row.b);
        EXPECT_EQ(sign(lstrcmp(row.a, row.b)), row.exact);
        EXPECT_EQ(sign(lstrcmpi(row.a, row.b)), row.folded);
    }
}

TEST(TextTest, CaseMappingLeavesTrailBytesAlone) {
    char text[] = "abc\x83\x61z\x95\x5Cq";
    EXPECT_EQ(AnsiUpper(text), text);
    EXPECT_STREQ(text, "ABC\x83\x61Z\x95\x5CQ");
    AnsiLower(text);
    EXPECT_STREQ(text, "abc\x83\x61z\x95\x5Cq");
    EXPECT_EQ(AnsiUpper(nullptr), nullptr);
}

TEST(TextTest, SearchesNeverMatchTrailBytes) {
    std::string path = std::string("/a") + kHyou + "b/c";
    EXPECT_EQ(AnsiStrRChr(path.c_str(), '\\'), nullptr);
    EXPECT_EQ(AnsiStrChr(path.c_str(), '\\'), nullptr);
    EXPECT_EQ(AnsiStrRChr(path.c_str(), '/'), path.c_str() + 5);
    EXPECT_EQ(AnsiStrChr(path.c_str(), '/'), path.c_str());
    // A lead byte followed by a byte that cannot trail stands alone.
    const char broken[] = "\x82,x";
    EXPECT_EQ(AnsiStrChr(broken, ','), broken + 1);
}

TEST(TextTest, TokensSplitAtSingleByteDelimitersOnly) {
    // The full-width comma (0x81 0x43) and 表 must not split; runs and leading
    // delimiters are skipped as strtok does.
    std::string value = std::string(",,/pic/") + kHyou + "\x81\x43" + ".fif,,ブ,x";
    char* context = nullptr;
    char* first = AnsiStrTok(value.data(), ",", &context);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first), std::string("/pic/") + kHyou + "\x81\x43" + ".fif");
    EXPECT_STREQ(AnsiStrTok(nullptr, ",", &context), "ブ");
    EXPECT_STREQ(AnsiStrTok(nullptr, ",", &context), "x");
    EXPECT_EQ(AnsiStrTok(nullptr, ",", &context), nullptr);
    EXPECT_EQ(AnsiStrTok(nullptr, ",", &context), nullptr);

    char only_commas[] = ",,,";
    EXPECT_EQ(AnsiStrTok(only_commas, ",", &context), nullptr);
}

TEST(TextTest, NextAndPrevStepOverWholeCharacters) {
    std::string text = std::string("a") + kHyou + "b";
    const char* p = text.c_str();
    EXPECT_EQ(AnsiNext(p), p + 1);
    EXPECT_EQ(AnsiNext(p + 1), p + 3);
    EXPECT_EQ(AnsiNext(p + 4), p + 4);  // stays on the NUL
    EXPECT_EQ(AnsiPrev(p, p + 3), p + 1);
    EXPECT_EQ(AnsiPrev(p, p + 4), p + 3);
    EXPECT_EQ(AnsiPrev(p, p), p);
}

TEST(TextTest, CopiesAndFormatsNeverSplitACharacter) {
    struct Row {
        std::string source;
        int size;
        std::string expected;
    };
    const Row rows[] = {
        {"abc", 4, "abc"},
        {"abcd", 4, "abc"},
        {std::string("ab") + kHyou, 4, "ab"},  // 表 would need bytes 3 and 4
        {std::string("ab") + kHyou, 5, std::string("ab") + kHyou},
        {"abc", 1, ""},
        {"\x82", 4, "\x82"},  // a lone lead byte at the end is one byte
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source + " size " + std::to_string(row.size));
        char buffer[16];
        std::fill(std::begin(buffer), std::end(buffer), '#');
        lstrcpyn(buffer, row.source.c_str(), row.size);
        EXPECT_EQ(std::string(buffer), row.expected);
        EXPECT_EQ(buffer[row.size], '#');  // nothing written past the buffer

        std::fill(std::begin(buffer), std::end(buffer), '#');
        int stored =
            wsprintf({buffer, static_cast<std::size_t>(row.size)}, "%s", row.source.c_str());
        EXPECT_EQ(std::string(buffer), row.expected);
        EXPECT_EQ(stored, static_cast<int>(row.expected.size()));
        EXPECT_EQ(buffer[row.size], '#');
    }
}

TEST(TextTest, FormatsTheConversionsTheProgramUses) {
    char key[32];
    int stored = wsprintf(key, "%s%u", "組み合わせ", 12u);
    EXPECT_EQ(stored, lstrlen(key));
    EXPECT_STREQ(key, "組み合わせ12");
    EXPECT_EQ(wsprintf(key, "%d", -32768), 6);
    EXPECT_STREQ(key, "-32768");
    wsprintf(key, "%03d", 7);
    EXPECT_STREQ(key, "007");
}

TEST(TextTest, AppendKeepsTheBound) {
    char buffer[8] = "ab";
    lstrcatn(buffer, std::string(std::string("cd") + kHyou + kHyou).c_str(), sizeof buffer);
    EXPECT_EQ(std::string(buffer), std::string("abcd") + kHyou);
}

}  // namespace
