/*
 * Converts text between UTF-8 and code page 932 in both directions and compares exact bytes.
 * Failing input must empty the output and report the byte offset where conversion stopped.
 */
#include "win16/kernel/cp932.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp932Test, RoundTripsJapaneseText) {
    std::string cp932;
    ASSERT_TRUE(win16::Utf8ToCp932("ミルテア 表示 ｶﾅ C:\\a", cp932));
    // Four double-byte characters; the trail bytes 0x7E, 0x65 and 0x41 lie in the ASCII range, so
    // bytes cannot be judged singly.
    EXPECT_EQ(cp932.substr(0, 8), "\x83\x7E\x83\x8B\x83\x65\x83\x41");
    EXPECT_NE(cp932.find("\x95\x5C"), std::string::npos);  // 表
    std::string utf8;
    ASSERT_TRUE(win16::Cp932ToUtf8(cp932, utf8));
    EXPECT_EQ(utf8, "ミルテア 表示 ｶﾅ C:\\a");
}

TEST(Cp932Test, ReportsTextItCannotConvert) {
    struct Row {
        std::string input;
        bool to_cp932;
        std::size_t error_at;
    };
    const Row rows[] = {
        {"ab\xC3\xBC", true, 2},         // ü has no code page 932 form
        {"a\xF0\x9F\x98\x80", true, 1},  // nor has an emoji
        {"ab\xFF", true, 2},             // broken UTF-8
        {"ab\x81", false, 2},            // a lead byte cut off at the end
        {"a\x85\x40", false, 1},         // an unassigned double-byte code
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        // Both results start with values no correct failure leaves behind, so an untouched output
        // shows up.
        std::string out = "stale";
        std::size_t at = 999;
        bool ok = row.to_cp932 ? win16::Utf8ToCp932(row.input, out, &at)
                               : win16::Cp932ToUtf8(row.input, out, &at);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(at, row.error_at);
    }
}

TEST(Cp932Test, ConvertsLongTextWhole) {
    std::string utf8;
    for (int i = 0; i < 5000; ++i)
        utf8 += "写真";
    std::string cp932, back;
    ASSERT_TRUE(win16::Utf8ToCp932(utf8, cp932));
    // 5000 rounds of two characters at two bytes each make 20000 bytes, from 30000 bytes of UTF-8.
    EXPECT_EQ(cp932.size(), 20000u);
    ASSERT_TRUE(win16::Cp932ToUtf8(cp932, back));
    EXPECT_EQ(back, utf8);
}

}  // namespace
