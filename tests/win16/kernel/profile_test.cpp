/*
 * Checks the text rules of the profile calls: how lines are parsed, names matched, values cut and
 * files rewritten. Two tables carry the bulk of it, one row per rule; ReadTable and WriteTable
 * give each row a fresh TempConfigHome, put the starting contents there, make one kind of call and
 * compare the result. The remaining tests cover what a row cannot hold: small buffers, lists of
 * names, several writes in a row and very long lines. Strings with the s suffix are those that
 * hold NUL bytes, which a plain literal would end at.
 */
#include "win16/kernel/profile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_config_home.h"

namespace {

using namespace std::string_literals;

constexpr const char* kFile = "test.ini";

// 0x83 0x61 and 0x83 0x41 are two katakana whose trail bytes look like "a"
// and "A": folding them as letters would make them one key.
const std::string kKatakanaLowTrail = "\x83\x61";
const std::string kKatakanaHighTrail = "\x83\x41";
// 表 ends in 0x5C and ソ (0x83 0x5D) in the byte of "]".
const std::string kTable = "\x95\x5C";
// A search for the byte "]" that ignores double-byte characters would end a section name in the
// middle of this one.
const std::string kSoBracket = "\x83\x5D";

// Selects the function a row of the read table calls.
enum class Call { String, Int };

// One read of a file: GetPrivateProfileString, or GetPrivateProfileInt with
// the default and the expected number written as decimal text.
struct ReadCase {
    const char* what;
    Call call;
    std::optional<std::string> contents;  // nullopt: no file
    std::string section;
    std::string key;
    // Int rows must have one, since it goes through atoi, which takes no null pointer.
    std::optional<std::string> default_value;  // nullopt: a null default
    // For an Int row this is the number as text. For a String row its size is also the length the
    // call must return.
    std::string expected;
};

// The default, mostly "d" or 5, differs from the value stored in the row, so a default can be told
// from a hit. Blanks, meaning space and tab, go from both ends of names and values but stay
// inside: " \tv  v\t " reads as "v  v". Only the last CR before an LF belongs to the line end, so
// "v\r\r\n" gives "v\r". Numbers stop at the first character that is no digit and are held to 16
// bits: 32768 reads as 32767 and -40000 as -32768. Without any digit the default comes back.
const std::vector<ReadCase> kReadCases = {
    {"plain key", Call::String, "[s]\r\nk=v\r\n", "s", "k", "d", "v"},
    {"letters fold", Call::String, "[Main]\r\nKey=v\r\n", "MAIN", "kEY", "d", "v"},
    {"trail byte is no letter", Call::String, "[s]\r\n" + kKatakanaLowTrail + "=low\r\n", "s",
     kKatakanaHighTrail, "d", "d"},
    {"double-byte key matches itself", Call::String,
     "[s]\r\n" + kKatakanaHighTrail + "=high\r\n" + kKatakanaLowTrail + "=low\r\n", "s",
     kKatakanaLowTrail, "d", "low"},
    {"double-byte section", Call::String, "[" + kKatakanaLowTrail + "]\r\nk=v\r\n",
     kKatakanaHighTrail, "k", "d", "d"},
    {"trail 0x5C in key", Call::String, "[s]\r\n" + kTable + "=t\r\n", "s", kTable, "d", "t"},
    {"trail like ] in section", Call::String, "[" + kSoBracket + "]\r\nk=so\r\n", kSoBracket, "k",
     "d", "so"},
    {"blanks dropped", Call::String, "[ \ts \t]\r\n \tk \t= \tv  v\t \r\n", "s", "k", "d", "v  v"},
    {"blanks in the query", Call::String, "[s]\r\nk=v\r\n", " s\t", "\tk ", "d", "v"},
    {"text after ] ignored", Call::String, "[s] ; note\r\nk=v\r\n", "s", "k", "d", "v"},
    {"comment is no key", Call::String, "[s]\r\n  ;k=c\r\n", "s", "k", "d", "d"},
    {"comment not found by its text", Call::String, "[s]\r\n;k=c\r\n", "s", ";k", "d", "d"},
    {"key after comment", Call::String, "[s]\r\n;k=c\r\nk=v\r\n", "s", "k", "d", "v"},
    {"first key wins", Call::String, "[s]\r\nk=1\r\nK=2\r\n", "s", "k", "d", "1"},
    {"first section wins", Call::String, "[s]\r\nk=1\r\n[S]\r\nk=2\r\nj=3\r\n", "s", "k", "d", "1"},
    {"later duplicate section unread", Call::String, "[s]\r\nk=1\r\n[S]\r\nj=3\r\n", "s", "j", "d",
     "d"},
    {"line without = is no key", Call::String, "[s]\r\nk\r\n", "s", "k", "d", "d"},
    {"key after a line without =", Call::String, "[s]\r\nk\r\nk=v\r\n", "s", "k", "d", "v"},
    {"empty key is no key", Call::String, "[s]\r\n=v\r\n", "s", "", "d", "d"},
    {"open [ is no section", Call::String, "[s]\r\n[t\r\nk=v\r\n", "s", "k", "d", "v"},
    {"open [ section unknown", Call::String, "[t\r\nk=v\r\n", "t", "k", "d", "d"},
    {"no section before the first", Call::String, "k=v\r\n[s]\r\n", "s", "k", "d", "d"},
    {"empty value is a value", Call::String, "[s]\r\nk=\r\n", "s", "k", "d", ""},
    {"split at the first =", Call::String, "[s]\r\nk = a=b\r\n", "s", "k", "d", "a=b"},
    {"LF only", Call::String, "[s]\nj=1\nk=v\n", "s", "k", "d", "v"},
    {"no newline at the end", Call::String, "[s]\nk=v", "s", "k", "d", "v"},
    {"lone CR stays", Call::String, "[s]\r\nk=a\rb\r\n", "s", "k", "d", "a\rb"},
    {"CR before CRLF stays", Call::String, "[s]\r\nk=v\r\r\n", "s", "k", "d", "v\r"},
    {"invalid code page 932 kept", Call::String, "[s]\r\nk=\xFF\x81\r\n", "s", "k", "d",
     "\xFF\x81"},
    {"value ends at NUL", Call::String, "[s]\r\nk=a\0b\r\n"s, "s", "k", "d", "a"},
    {"key holding NUL unread", Call::String, "[s]\r\nk\0x=v\r\n"s, "s", "k", "d", "d"},
    {"missing key", Call::String, "[s]\r\nk=v\r\n", "s", "j", "d", "d"},
    {"missing section", Call::String, "[s]\r\nk=v\r\n", "t", "k", "d", "d"},
    {"missing file", Call::String, std::nullopt, "s", "k", "d", "d"},
    {"null default", Call::String, std::nullopt, "s", "k", std::nullopt, ""},
    {"empty file", Call::String, "", "s", "k", "d", "d"},

    {"number", Call::Int, "[s]\r\nn=42\r\n", "s", "n", "5", "42"},
    {"leading digits", Call::Int, "[s]\r\nn=12abc\r\n", "s", "n", "5", "12"},
    {"blanks and sign", Call::Int, "[s]\r\nn=  -7\r\n", "s", "n", "5", "-7"},
    {"plus sign", Call::Int, "[s]\r\nn=+8\r\n", "s", "n", "5", "8"},
    {"hex is its leading 0", Call::Int, "[s]\r\nn=0x10\r\n", "s", "n", "5", "0"},
    {"no digit", Call::Int, "[s]\r\nn=abc\r\n", "s", "n", "5", "5"},
    {"sign alone", Call::Int, "[s]\r\nn=-\r\n", "s", "n", "5", "5"},
    {"blank after sign", Call::Int, "[s]\r\nn=- 3\r\n", "s", "n", "5", "5"},
    {"empty value", Call::Int, "[s]\r\nn=\r\n", "s", "n", "5", "5"},
    {"missing key number", Call::Int, "[s]\r\n", "s", "n", "-3", "-3"},
    {"missing file number", Call::Int, std::nullopt, "s", "n", "9", "9"},
    {"highest", Call::Int, "[s]\r\nn=32767\r\n", "s", "n", "5", "32767"},
    {"lowest", Call::Int, "[s]\r\nn=-32768\r\n", "s", "n", "5", "-32768"},
    {"clamped high", Call::Int, "[s]\r\nn=32768\r\n", "s", "n", "5", "32767"},
    {"clamped low", Call::Int, "[s]\r\nn=-40000\r\n", "s", "n", "5", "-32768"},
    {"huge does not wrap", Call::Int, "[s]\r\nn=99999999999999999999999\r\n", "s", "n", "5",
     "32767"},
    {"folded key number", Call::Int, "[S]\r\nCount=3\r\n", "s", "count", "0", "3"},
};

TEST(Profile, ReadTable) {
    for (const ReadCase& row : kReadCases) {
        SCOPED_TRACE(row.what);
        // A fresh home for each row, so a row without contents really finds no file.
        test::TempConfigHome home;
        if (row.contents)
            home.Write(kFile, *row.contents);
        const char* default_value = row.default_value ? row.default_value->c_str() : nullptr;
        // Once from the file and once from a batch's index of it.
        for (bool batched : {false, true}) {
            SCOPED_TRACE(batched ? "in a batch" : "single read");
            // Empty in the first pass. In the second the batch lives until the end of the loop
            // body, so the read below happens while it is open.
            std::optional<win16::ProfileBatch> batch;
            if (batched)
                batch.emplace(kFile);
            if (row.call == Call::String) {
                // Larger than any expected value, so no row is cut; cutting has its own test.
                char buffer[256];
                int length = GetPrivateProfileString(row.section.c_str(), row.key.c_str(),
                                                     default_value, buffer, sizeof buffer, kFile);
                EXPECT_EQ(std::string(buffer), row.expected);
                // The length leaves out the final NUL. It also catches a value that goes on after
                // a NUL, which the comparison through a C string would miss.
                EXPECT_EQ(length, static_cast<int>(row.expected.size()));
            } else {
                int number = GetPrivateProfileInt(row.section.c_str(), row.key.c_str(),
                                                  std::atoi(default_value), kFile);
                EXPECT_EQ(number, std::atoi(row.expected.c_str()));
            }
        }
    }
}

TEST(Profile, ValueCutAtCharacterBoundary) {
    test::TempConfigHome home;
    // あい in code page 932: a buffer of 4 holds "ab" and no half of あ.
    home.Write(kFile, "[s]\r\nk=ab\x82\xA0\x82\xA2\r\n");
    // Filled with "z", so the terminator found below must come from the call itself.
    char buffer[8] = "zzzzzzz";
    // Three bytes are left beside the NUL. "ab" takes two, and the third could hold only the lead
    // byte 0x82, so it is given up and the length is 2.
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", buffer, 4, kFile), 2);
    EXPECT_EQ(std::string(buffer), "ab");
    // One byte more makes room for the whole character: 2 + 2 bytes and the NUL. The result counts
    // bytes, not characters.
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", buffer, 5, kFile), 4);
    EXPECT_EQ(std::string(buffer), "ab\x82\xA0");
    // The default is cut the same way.
    EXPECT_EQ(GetPrivateProfileString("s", "j", "xy\x82\xA0", buffer, 4, kFile), 2);
    EXPECT_EQ(std::string(buffer), "xy");

    // No buffer or no room: nothing is written.
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", nullptr, 8, kFile), 0);
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", buffer, 0, kFile), 0);
    // A negative size must count as no room; taken as unsigned it would be a huge buffer.
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", buffer, -1, kFile), 0);
    // Still the text of the last successful call, so the three calls above did not even write a
    // terminator.
    EXPECT_EQ(std::string(buffer), "xy");
}

// A list as stored: the names between the NULs up to the double NUL.
std::vector<std::string> Names(const char* buffer) {
    std::vector<std::string> names;
    // The step runs after the body, so back() is the name just added and size() + 1 passes over
    // its NUL. The second NUL of the pair ends the loop; an empty list ends at once. A buffer
    // without that pair would be read past its end.
    for (const char* p = buffer; *p != 0; p += names.back().size() + 1)
        names.emplace_back(p);
    return names;
}

using Strings = std::vector<std::string>;

TEST(Profile, Enumeration) {
    test::TempConfigHome home;
    home.Write(kFile,
               "top=0\r\n[one]\r\na=1\r\n;c=2\r\nB=2\r\nbare\r\nb=3\r\n[]\r\nz=0\r\n"
               "[Two]\r\nc=3\r\n[ONE]\r\nd=4\r\n");
    char buffer[64];
    // A null section asks for the section names, and the key is then ignored. "[]" has no name to
    // list, and "ONE" matches "one", which is already there in its first spelling.
    int length = GetPrivateProfileString(nullptr, "ignored", "d", buffer, sizeof buffer, kFile);
    EXPECT_EQ(Names(buffer), (Strings{"one", "Two"}));
    // 3 + 1 for "one" and 3 + 1 for "Two": each name counts with its NUL, the one that closes the
    // list does not.
    EXPECT_EQ(length, 8);
    EXPECT_EQ(std::string(buffer, 9), "one\0Two\0\0"s);

    // Keys of the first section of the name, each once as first spelt.
    length = GetPrivateProfileString("One", nullptr, "d", buffer, sizeof buffer, kFile);
    // "b" repeats "B", the comment and the bare line are no keys, and "d" belongs to the second
    // section of that name. "z" is missing because "[]" ends the section although it is never
    // listed itself.
    EXPECT_EQ(Names(buffer), (Strings{"a", "B"}));
    EXPECT_EQ(length, 4);
    EXPECT_EQ(std::string(buffer, 5), "a\0B\0\0"s);

    // A missing section or file lists nothing.
    length = GetPrivateProfileString("three", nullptr, "d", buffer, sizeof buffer, kFile);
    // The default "d" is not used for lists: the result is empty rather than a list of one.
    EXPECT_EQ(length, 0);
    EXPECT_EQ(std::string(buffer, 2), "\0\0"s);
    length = GetPrivateProfileString(nullptr, nullptr, "d", buffer, sizeof buffer, "none.ini");
    EXPECT_EQ(length, 0);
    EXPECT_EQ(std::string(buffer, 2), "\0\0"s);
}

TEST(Profile, EnumerationCutAtWholeName) {
    test::TempConfigHome home;
    home.Write(kFile, "[s]\r\nalpha=1\r\nbeta=2\r\ngamma=3\r\n");
    // The full list returns 17, its bytes without the closing NUL. A cut list returns size - 2,
    // whatever the names take: at 17 bytes only "alpha" and "beta" fit, 11 bytes with their NULs,
    // yet the result is 15. A name is kept only when it fits whole with its NUL and the closing
    // one, so "alpha" needs 7 bytes and a size of 6 lists nothing.
    struct Cut {
        int size;
        Strings names;
        int length;
    };
    // "alpha\0beta\0gamma\0\0" takes 18 bytes.
    for (const Cut& cut : {Cut{18, {"alpha", "beta", "gamma"}, 17}, Cut{17, {"alpha", "beta"}, 15},
                           Cut{12, {"alpha", "beta"}, 10}, Cut{11, {"alpha"}, 9}, Cut{6, {}, 4},
                           Cut{2, {}, 0}, Cut{1, {}, 0}}) {
        SCOPED_TRACE(cut.size);
        // 32 bytes of "x" leave room behind the largest size, 18, so the check at buffer[cut.size]
        // stays inside the string and sees any write past the end.
        std::string buffer(32, 'x');
        int length = GetPrivateProfileString("s", nullptr, "", buffer.data(), cut.size, kFile);
        EXPECT_EQ(length, cut.length);
        EXPECT_EQ(Names(buffer.data()), cut.names);
        // The list ends in NULs inside the buffer and nothing past it changes.
        EXPECT_EQ(buffer[cut.size - 1], '\0');
        // A buffer of one byte has no second to last byte to look at.
        if (cut.size >= 2) {
            EXPECT_EQ(buffer[cut.size - 2], '\0');
        }
        EXPECT_EQ(buffer[cut.size], 'x');
    }
}

// One write to a file: its contents before and after (nullopt: no file).
struct WriteCase {
    const char* what;
    std::optional<std::string> before;
    // Plain pointers here and in the next two fields, because null has a meaning of its own: a
    // null key deletes the section, a null value deletes the key, and a null section is refused.
    const char* section;
    const char* key;
    const char* value;
    BOOL result;
    // Without a value the file must not exist after the call, so a refused or needless write may
    // not create it.
    std::optional<std::string> after;
};

// Replacing changes the first match only, whereas deleting a key removes each match in the first
// section of that name, and deleting a section removes all sections of that name. A changed line
// is rebuilt from the stored name and the new value, so "  Key = 1 " becomes "Key=2". A new key
// goes after the last key of its section, or right below the header when there is none. Any real
// change writes the whole file with CRLF and ends its last line; a write that changes nothing
// leaves even the LF ends alone.
const std::vector<WriteCase> kWriteCases = {
    {"replace", "[s]\r\nk=1\r\nj=2\r\n", "s", "k", "9", TRUE, "[s]\r\nk=9\r\nj=2\r\n"},
    {"stored spelling kept", "[S]\r\n  Key = 1 \r\n", "s", "KEY", "2", TRUE, "[S]\r\nKey=2\r\n"},
    {"first occurrence only", "[s]\r\nk=1\r\nk=2\r\n[s]\r\nk=3\r\n", "s", "k", "9", TRUE,
     "[s]\r\nk=9\r\nk=2\r\n[s]\r\nk=3\r\n"},
    {"new key after the last key", "[s]\r\na=1\r\nbare\r\n; note\r\n\r\n[t]\r\n", "s", "b", "2",
     TRUE, "[s]\r\na=1\r\nb=2\r\nbare\r\n; note\r\n\r\n[t]\r\n"},
    {"new key in a section without keys", "[s]\r\n; note\r\n[t]\r\n", "s", "b", "2", TRUE,
     "[s]\r\nb=2\r\n; note\r\n[t]\r\n"},
    {"new key in the first of two sections", "[s]\r\na=1\r\n[s]\r\nb=1\r\n", "s", "b", "2", TRUE,
     "[s]\r\na=1\r\nb=2\r\n[s]\r\nb=1\r\n"},
    {"new key keeps the key as given", "[s]\r\n", "s", " New Key ", " v ", TRUE,
     "[s]\r\nNew Key= v \r\n"},
    {"double-byte keys stay apart", "[s]\r\n" + kKatakanaLowTrail + "=1\r\n", "s", "\x83\x41", "2",
     TRUE, "[s]\r\n" + kKatakanaLowTrail + "=1\r\n" + kKatakanaHighTrail + "=2\r\n"},
    {"new section after a blank line", "[s]\r\na=1", "n", "k", "v", TRUE,
     "[s]\r\na=1\r\n\r\n[n]\r\nk=v\r\n"},
    {"new section after a blank last line", "[s]\r\na=1\r\n\r\n", "n", "k", "v", TRUE,
     "[s]\r\na=1\r\n\r\n[n]\r\nk=v\r\n"},
    {"new section in an empty file", "", "n", "k", "v", TRUE, "[n]\r\nk=v\r\n"},
    {"new file", std::nullopt, " n ", "k", "v", TRUE, "[n]\r\nk=v\r\n"},
    {"section with a ] trail byte", std::nullopt, "\x83]", "k", "v", TRUE,
     "[" + kSoBracket + "]\r\nk=v\r\n"},
    {"empty value", "[s]\r\nk=1\r\n", "s", "k", "", TRUE, "[s]\r\nk=\r\n"},
    {"delete key everywhere in the first section", "[s]\r\nk=1\r\nj=2\r\n K =3\r\n[s]\r\nk=4\r\n",
     "s", "k", nullptr, TRUE, "[s]\r\nj=2\r\n[s]\r\nk=4\r\n"},
    {"delete section", "a=0\r\n[s]\r\nk=1\r\n\r\n[t]\r\nj=2\r\n[S]\r\nk=3\r\n", "s", nullptr,
     nullptr, TRUE, "a=0\r\n[t]\r\nj=2\r\n"},
    {"LF becomes CRLF, lone CR stays", "[s]\nk=1\nx=a\rb\nlast", "s", "k", "2", TRUE,
     "[s]\r\nk=2\r\nx=a\rb\r\nlast\r\n"},
    {"invalid bytes and NUL kept", "\xFF\xFE\x81\r\n[s]\r\nbad=\x81\0\xFD\r\n\x81"s, "s", "k", "v",
     TRUE, "\xFF\xFE\x81\r\n[s]\r\nbad=\x81\0\xFD\r\nk=v\r\n\x81\r\n"s},

    // Writes that change nothing leave the file as it is, line ends too.
    {"same value", "[s]\nk=1\n", "s", "k", "1", TRUE, "[s]\nk=1\n"},
    {"delete missing key", "[s]\nk=1\n", "s", "j", nullptr, TRUE, "[s]\nk=1\n"},
    {"delete missing section", "[s]\nk=1\n", "t", nullptr, nullptr, TRUE, "[s]\nk=1\n"},
    {"delete in a missing file", std::nullopt, "t", "k", nullptr, TRUE, std::nullopt},

    // Texts that would change the file's structure are refused.
    {"null section", "[s]\r\n", nullptr, "k", "v", FALSE, "[s]\r\n"},
    {"section with ]", "[s]\r\n", "a]b", "k", "v", FALSE, "[s]\r\n"},
    {"section with a line break", "[s]\r\n", "a\nb", "k", "v", FALSE, "[s]\r\n"},
    {"blank section", std::nullopt, " \t", "k", "v", FALSE, std::nullopt},
    {"section ending in a lead byte", "[s]\r\n", "a\x81", "k", "v", FALSE, "[s]\r\n"},
    {"empty key", "[s]\r\n", "s", " ", "v", FALSE, "[s]\r\n"},
    {"key with =", "[s]\r\n", "s", "a=b", "v", FALSE, "[s]\r\n"},
    {"key like a comment", "[s]\r\n", "s", " ;k", "v", FALSE, "[s]\r\n"},
    {"key like a section", "[s]\r\n", "s", "[k]", "v", FALSE, "[s]\r\n"},
    {"key with a line break", "[s]\r\n", "s", "a\r\nb", "v", FALSE, "[s]\r\n"},
    {"value with CR", "[s]\r\n", "s", "k", "a\rb", FALSE, "[s]\r\n"},
    {"value with LF", std::nullopt, "s", "k", "a\nb", FALSE, std::nullopt},
    {"deleting with a bad key", "[s]\r\nk=1\r\n", "s", "k=", nullptr, FALSE, "[s]\r\nk=1\r\n"},
};

TEST(Profile, WriteTable) {
    for (const WriteCase& row : kWriteCases) {
        SCOPED_TRACE(row.what);
        test::TempConfigHome home;
        if (row.before)
            home.Write(kFile, *row.before);
        // The result alone is not enough: deleting something that is not there also returns TRUE,
        // so the contents are compared as well.
        EXPECT_EQ(WritePrivateProfileString(row.section, row.key, row.value, kFile), row.result);
        std::string path = home.SettingsDir() + "/" + kFile;
        if (row.after) {
            EXPECT_EQ(home.Read(kFile), *row.after);
        } else {
            // Asks the file system directly, since there is no file to read.
            EXPECT_NE(access(path.c_str(), F_OK), 0);
        }
    }
}

TEST(Profile, WrittenValuesReadBack) {
    test::TempConfigHome home;
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "  padded  ", kFile));
    ASSERT_TRUE(WritePrivateProfileString("s", "n", "-12", kFile));
    // Same section and key in capitals, so this must replace the first value instead of adding a
    // second key.
    ASSERT_TRUE(WritePrivateProfileString("S", "K", "second", kFile));
    char buffer[32];
    GetPrivateProfileString("s", "k", "", buffer, sizeof buffer, kFile);
    EXPECT_EQ(std::string(buffer), "second");
    EXPECT_EQ(GetPrivateProfileInt("s", "n", 0, kFile), -12);
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "  padded  ", kFile));
    GetPrivateProfileString("s", "k", "", buffer, sizeof buffer, kFile);
    // The blanks are stored as given, as the last check shows, and are dropped only on reading.
    EXPECT_EQ(std::string(buffer), "padded");
    // Names keep the spelling of the first write, and "k" stays ahead of "n" because a replaced
    // line keeps its place.
    EXPECT_EQ(home.Read(kFile), "[s]\r\nk=  padded  \r\nn=-12\r\n");
}

TEST(Profile, LongLineKept) {
    test::TempConfigHome home;
    std::string long_key(100000, 'x');
    // Four bytes replace four, so the length stays 100000. The line now has a lead byte, a NUL and
    // 0xFF in its key part, and an "=" half way, so it counts as a key line that no rewrite may
    // alter.
    long_key.replace(50000, 4, "\x81\x00\xFF="s);
    // No "=" in it, so section "t" has no key and the new "j" goes right below the header, ahead
    // of this line.
    std::string long_other(100000, '\x81');
    // The last line ends in LF alone; the first write turns that into CRLF, as the expected text
    // shows.
    std::string before = "[s]\r\n" + long_key + "\r\nk=1\r\n[t]\r\n" + long_other + "\n";
    home.Write(kFile, before);
    ASSERT_TRUE(WritePrivateProfileString("t", "j", "2", kFile));
    EXPECT_EQ(home.Read(kFile),
              "[s]\r\n" + long_key + "\r\nk=1\r\n[t]\r\nj=2\r\n" + long_other + "\r\n");
    // The key stands behind the long line, so finding it means that line was passed over in full
    // and not split.
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "3", kFile));
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 0, kFile), 3);
    EXPECT_EQ(home.Read(kFile),
              "[s]\r\n" + long_key + "\r\nk=3\r\n[t]\r\nj=2\r\n" + long_other + "\r\n");
}

}  // namespace
