#include "win16/kernel/profile_document.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using win16::profile::JudgeNames;
using win16::profile::NameEncoding;

TEST(ProfileDocument, JudgeNames) {
    struct Case {
        const char* what;
        std::string bytes;
        NameEncoding expected;
    };
    const Case cases[] = {
        {"empty", "", NameEncoding::Cp932},
        // [ミルテア] 総数=1 in code page 932.
        {"our own file", "[\x83\x7E\x83\x8B\x83\x65\x83\x41]\r\n\x91\x8D\x90\x94=1\r\n",
         NameEncoding::Cp932},
        // The scrambled password may be any bytes from 0xA0 up; only names count.
        {"password bytes", "[MIRTEA Screen Saver]\r\nP=\xA0\xFF\xE3\x81\x82\xC3\xA9\r\n",
         NameEncoding::Cp932},
        // Half-width katakana that happen to form UTF-8 Latin letters.
        {"half-width names", "[\xC3\xBD]\r\n\xC3\xA9=1\r\n", NameEncoding::Cp932},
        // The same file saved as UTF-8: [ミルテア] 総数=1.
        {"UTF-8 section", "[\xE3\x83\x9F\xE3\x83\xAB\xE3\x83\x86\xE3\x82\xA2]\r\nk=1\r\n",
         NameEncoding::Utf8},
        {"UTF-8 key", "[s]\r\n\xE7\xB7\x8F\xE6\x95\xB0=1\r\n", NameEncoding::Utf8},
        {"byte order mark", "\xEF\xBB\xBF[s]\r\nk=1\r\n", NameEncoding::Utf8},
        {"a comment is no name", "; \xE3\x83\x9F\r\n[s]\r\n", NameEncoding::Cp932},
        {"lead byte without trail", "[s]\r\nk\x81\x20=1\r\n", NameEncoding::Stray},
        {"byte 0xFF in a section", "[a\xFF]\r\n", NameEncoding::Stray},
        // UTF-8 is judged over stray bytes elsewhere.
        {"both", "[a\xFF]\r\n\xE7\xB7\x8F=1\r\n", NameEncoding::Utf8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JudgeNames(c.bytes), c.expected) << c.what;
}

}  // namespace
