#include "password/scramble.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "tests/support/settings_fixture.h"

namespace {

// The accepted bytes, written out from their ranges rather than taken from
// the code under test.
bool Accepted(int v) {
    return (v >= 0x21 && v <= 0x7E && v != 0x3D && v != 0x5B && v != 0x5D) || v == 0x91 ||
           v == 0x92 || (v >= 0xA0 && v <= 0xFF);
}

// A settings directory of its own, so no settings file of the machine's can
// name another key.
class ScrambleTest : public test::SettingsTest {};

std::string Scrambled(std::string text, void (*scramble)(LPSTR) = ScrambleBytes) {
    scramble(text.data());
    return text;
}

TEST_F(ScrambleTest, ConstantIsItselfAnAcceptedByte) {
    EXPECT_TRUE(Accepted(static_cast<BYTE>(ScrambleConstant)));
}

TEST_F(ScrambleTest, GuardedXorMatchesTheAcceptedSetForEveryPair) {
    for (int start = 0; start < 256; ++start) {
        for (int value = 0; value < 256; ++value) {
            // The high bits of value must not matter.
            const int wide = value | (start << 8);
            BYTE byte = static_cast<BYTE>(start);
            const int r = start ^ value;
            const int applied = GuardedXor(byte, wide);
            ASSERT_EQ(applied, Accepted(r) ? 1 : 0) << start << " ^ " << value;
            ASSERT_EQ(byte, Accepted(r) ? r : start) << start << " ^ " << value;
        }
    }
}

TEST_F(ScrambleTest, HandWorkedTexts) {
    // With K = 'p' (0x70), "ABC" (n = 3) goes:
    //   pass 1  i=0: 41^03=42, 42^70=32            -> 32
    //           i=1: 42^03=41, 41^01=40, 40^32=72  -> 72
    //           i=2: 43^03=40, 40^02=42, 42^72=30  -> 30
    //   pass 2  i=2: 30^03=33, 33^70=43            -> 43
    //           i=1: 72^03=71, 71^01=70, 70^43=33  -> 33
    //           i=0: 32^03=31, 31^00=31, 31^33=02 refused -> 31
    // One byte takes only the two first-index steps: "A" is 41^01=40, 40^70=30.
    // In "AB" the last step of the second pass would write 70^70=00 and is refused.
    ASSERT_EQ(ScrambleConstant, 'p');
    struct Row {
        const char* input;
        const char* expected;
    };
    const Row rows[] = {
        {"", ""},     {"A", "0"},
        {" ", "Q"},  // 20^01=21, 21^70=51: a refused byte can become an accepted one
        {"AB", "Ap"}, {"ABC", "13C"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(Scrambled(row.input), row.expected);
    }
}

TEST_F(ScrambleTest, NullTextIsLeftAlone) {
    ScrambleBytes(nullptr);
    ScramblePassword(nullptr);
}

TEST_F(ScrambleTest, PasswordIgnoresTheCaseOfSingleByteLettersOnly) {
    EXPECT_EQ(Scrambled("abc", ScramblePassword), Scrambled("ABC", ScramblePassword));
    EXPECT_EQ(Scrambled("abc", ScramblePassword), Scrambled("ABC"));
    EXPECT_EQ(Scrambled("x\x83\x61y", ScramblePassword), Scrambled("X\x83\x61Y"));
    // The trail byte 0x61 of a double-byte character is not the letter "a".
    EXPECT_NE(Scrambled("\x83\x61", ScramblePassword), Scrambled("\x83\x41", ScramblePassword));
}

TEST_F(ScrambleTest, RandomTextsKeepLengthAndGainOnlyAcceptedBytes) {
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> length(0, 20);
    std::uniform_int_distribution<int> byte(1, 255);
    for (int iteration = 0; iteration < 20000; ++iteration) {
        std::string text(static_cast<std::size_t>(length(random)), ' ');
        for (char& c : text) {
            c = static_cast<char>(byte(random));
        }
        SCOPED_TRACE(testing::Message() << "iteration " << iteration);
        char buffer[21] = {};
        std::memcpy(buffer, text.data(), text.size());
        ScrambleBytes(buffer);
        ASSERT_EQ(std::strlen(buffer), text.size());
        ASSERT_EQ(buffer[20], 0);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (buffer[i] != text[i]) {
                ASSERT_TRUE(Accepted(static_cast<BYTE>(buffer[i]))) << "index " << i;
            }
        }
        ASSERT_EQ(Scrambled(text), std::string(buffer));
    }
}

TEST_F(ScrambleTest, TheSettingsFileMayNameTheKeyAndABadOneLeavesTheBuiltInOne) {
    // "A" scrambles to 41^01=40, then 40^K: "0" with 'p', "1" with 'q'.
    struct Row {
        const char* ini;  // The password section's lines, or null for no file.
        char key;
        const char* scrambled;
    };
    const Row rows[] = {
        {nullptr, 'p', "0"},
        {"パスワード=\r\n", 'p', "0"},
        {"ScrambleConstant=q\r\n", 'q', "1"},
        {"scrambleconstant=q\r\n", 'q', "1"},  // Keys ignore case, as every key does.
        {"ScrambleConstant=\r\n", 'p', "0"},
        {"ScrambleConstant=pq\r\n", 'p', "0"},
        {"ScrambleConstant==\r\n", 'p', "0"},
        {"ScrambleConstant=[\r\n", 'p', "0"},
        {"ScrambleConstant=\x7f\r\n", 'p', "0"},
        {"ScrambleConstant=ア\r\n", 'p', "0"},  // 0xB1: accepted, but not ASCII.
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ini ? row.ini : "no file");
        if (row.ini) {
            WriteIni(std::string("[MIRTEA Screen Saver]\r\n") + row.ini);
        }
        EXPECT_EQ(ScrambleKey(), row.key);
        EXPECT_EQ(Scrambled("A"), row.scrambled);
        EXPECT_EQ(Scrambled("a", ScramblePassword), row.scrambled);
    }
}

}  // namespace
