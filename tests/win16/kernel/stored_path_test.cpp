#include "win16/kernel/stored_path.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/support/temp_config_home.h"
#include "win16/kernel/cp932.h"

namespace {

// File-system names with the stored form each must have; an empty stored
// form marks a name that code page 932 holds, stored as its plain text.
struct Name {
    std::string fs;
    std::string stored;
};
const Name kNames[] = {
    {"/home/user/pictures/sea.jpg", ""},
    {"/写真/表.bmp", ""},  // 表 ends in the byte of "\"
    {"/写真/ｶﾅ ～波.jpg", ""},
    {"C:\\a~b.fif", ""},
    {"/caf\xC3\xA9.jpg", "/caf<C3A9>.jpg"},
    {"/\xEC\x82\xAC\xEC\xA7\x84.jpg", "/<EC82ACECA784>.jpg"},  // 사진: one escape for the run
    {"/\xF0\x9F\x98\x80/x.png", "/<F09F9880>/x.png"},
    {"/bad\xFF\xFE.jpg", "/bad<FFFE>.jpg"},  // not UTF-8 at all
    {"/cut\xE3\x81", "/cut<E381>"},          // a character cut off
    {"/over\xC0\xAF", "/over<C0AF>"},        // an overlong "/"
    {"/a<b.jpg", "/a<3C>b.jpg"},
    {"/<3C>.jpg", "/<3C>3C>.jpg"},
    {"/<<", "/<3C3C>"},
    {"/\xC2\xA5.jpg", "/<C2A5>.jpg"},  // ¥, which code page 932 reads back as "\"
    // The seven characters with two mappings, in the form plain text does
    // not read back as; their usual forms are plain.
    {"/〜波.jpg", "/<\x81\x60>\x94\x67.jpg"},
    {"/−", "/<\x81\x7C>"},
    {"/‖", "/<\x81\x61>"},
    {"/¢", "/<\x81\x91>"},
    {"/£", "/<\x81\x92>"},
    {"/¬", "/<\x81\xCA>"},
    {"/—", "/<\x81\x5C>"},
    {"/－∥￠￡￢―", ""},
    {"/〜～〜", "/<\x81\x60>\x81\x60<\x81\x60>"},
    {"/写真 caf\xC3\xA9〜<\xFF", "/\x8E\xCA\x90\x5E caf<C3A9><\x81\x60><3CFF>"},
};

std::string Stored(const std::string& fs) {
    std::string stored;
    EXPECT_TRUE(win16::PathFromFileSystem(fs, stored)) << fs;
    return stored;
}

std::string Opened(const std::string& stored) {
    std::string fs;
    EXPECT_TRUE(win16::PathToFileSystem(stored, fs)) << stored;
    return fs;
}

TEST(StoredPathTest, EveryNameIsStoredAsDocumentedAndReadsBackWhole) {
    std::set<std::string> forms;
    for (const Name& name : kNames) {
        SCOPED_TRACE(name.fs);
        std::string expected = name.stored;
        if (expected.empty()) {
            ASSERT_TRUE(win16::Utf8ToCp932(name.fs, expected));
        }
        const std::string stored = Stored(name.fs);
        EXPECT_EQ(stored, expected);
        EXPECT_EQ(Opened(stored), name.fs);
        EXPECT_TRUE(forms.insert(stored).second) << "stored form shared";
    }
}

// Names pieced together from fragments that meet escapes, hex digits, cut
// characters and double-byte codes in every order.
TEST(StoredPathTest, SeededNamesReadBackWholeAndNeverShareAStoredForm) {
    const std::string fragments[] = {"a",
                                     "/",
                                     "<",
                                     ">",
                                     "3C",
                                     "C3A9",
                                     "F",
                                     "〜",
                                     "～",
                                     "−",
                                     "表",
                                     "ｶ",
                                     "é",
                                     "\xFF",
                                     "\xE3\x81",
                                     "\x80",
                                     "\xC0\xAF",
                                     "\xED\xA0\x80",
                                     "\xF0\x9F\x98\x80",
                                     "\x81",
                                     "\x5C"};
    std::mt19937 random(14);
    std::map<std::string, std::string> names_of;  // stored form -> name
    for (int i = 0; i < 20000; ++i) {
        std::string name;
        for (int n = int(random() % 6) + 1; n > 0; --n)
            name += fragments[random() % std::size(fragments)];
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << name);
        std::string stored;
        ASSERT_TRUE(win16::StorePath(name, stored));
        win16::StoredPathReading reading;
        ASSERT_TRUE(reading.Read(stored));
        ASSERT_EQ(reading.Form(0), name);
        const auto [at, added] = names_of.emplace(stored, name);
        ASSERT_EQ(at->second, name) << "stored form shared";
    }
}

TEST(StoredPathTest, AHandWrittenPathKeepsItsMeaning) {
    struct Row {
        std::string stored;
        std::string fs;
    };
    const Row rows[] = {
        {"/a<b>.jpg", "/a<b>.jpg"},
        {"/<>", "/<>"},
        {"/<c3a9>", "/<c3a9>"},  // only upper-case hex is an escape
        {"/<C3A>", "/<C3A>"},    // nor is an odd count of digits
        {"/<C3A9", "/<C3A9"},
        {"/<00>", "/<00>"},  // no path holds a NUL
        {"/<", "/<"},
        {"/<41>", "/A"},
        {"/<\x81\x60", "/<～"},
        {"/\x95\x5C<3C>", "/表<"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        EXPECT_EQ(Opened(row.stored), row.fs);
    }
}

TEST(StoredPathTest, TextThatIsNoPathIsRefused) {
    for (std::string stored : {std::string("/a\x81"), std::string("/\x85\x40"),
                               std::string("/a\0b", 4), std::string("/\x81<3C>")}) {
        std::string fs = "stale";
        EXPECT_FALSE(win16::PathToFileSystem(stored, fs)) << stored;
        EXPECT_TRUE(fs.empty());
    }
    std::string stored = "stale";
    EXPECT_FALSE(win16::PathFromFileSystem(std::string("/a\0b", 4), stored));
    EXPECT_TRUE(stored.empty());
}

class StoredPathFilesTest : public ::testing::Test {
protected:
    // A file of that name in the scratch directory, or in a fresh directory
    // of its own below it.
    std::string Make(const std::string& name, const std::string& directory = "") const {
        if (!directory.empty()) {
            EXPECT_EQ(mkdir((home_.Root() + "/" + directory).c_str(), 0700), 0);
        }
        const std::string path =
            home_.Root() + "/" + directory + (directory.empty() ? "" : "/") + name;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0) << path;
        if (fd >= 0)
            close(fd);
        return path;
    }
    // The path as typed by hand into the settings file: plain code page 932.
    std::string Plain(const std::string& utf8) const {
        std::string cp932;
        EXPECT_TRUE(win16::Utf8ToCp932(home_.Root() + "/" + utf8, cp932));
        return cp932;
    }

    test::TempConfigHome home_;
};

// Plain text of 〜 reads as ～ first; a file named with either is found, each
// such character on its own.
TEST_F(StoredPathFilesTest, PlainTextFindsEitherMappingOfEachCharacter) {
    const std::string cases[] = {"〜波.jpg", "〜a−b‖c.jpg", "〜a－b‖c.jpg", "～a－b∥c¬d—.jpg",
                                 "～a−b∥c￢d—.jpg"};
    int directory = 0;
    for (const std::string& name : cases) {
        SCOPED_TRACE(name);
        const std::string folder = "d" + std::to_string(directory++);
        const std::string path = Make(name, folder);
        EXPECT_EQ(Opened(Plain(folder + "/" + name)), path);
        EXPECT_EQ(Opened(Stored(path)), path);
    }
}

TEST_F(StoredPathFilesTest, TheStoredFormOpensItsOwnFileWhenBothExist) {
    const std::string jis = Make("〜波.jpg");
    const std::string usual = Make("～波.jpg");
    EXPECT_EQ(Opened(Stored(jis)), jis);
    EXPECT_EQ(Opened(Stored(usual)), usual);
    EXPECT_EQ(Opened(Plain("〜波.jpg")), usual);
}

TEST_F(StoredPathFilesTest, NoFileOfEitherFormGivesTheUsualForm) {
    EXPECT_EQ(Opened(Plain("〜a−b.jpg")), home_.Root() + "/～a－b.jpg");
    // However many such characters a name holds, a bounded number is tried.
    std::string many;
    for (int i = 0; i < 100; ++i)
        many += "〜";
    win16::StoredPathReading reading;
    ASSERT_TRUE(reading.Read(Plain(many)));
    EXPECT_EQ(reading.FormCount(), win16::StoredPathReading::kMaxForms);
    std::set<std::string> forms;
    for (std::size_t i = 0; i < reading.FormCount(); ++i)
        forms.insert(reading.Form(i));
    EXPECT_EQ(forms.size(), reading.FormCount());
    EXPECT_EQ(reading.Form(1), home_.Root() + "/" + many);
}

}  // namespace
