// `set`: the other settings from the command line, checked as the dialogs
// check them, all of a run stored or none.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "settings/resource_texts.h"
#include "tests/tools/mirtea-list/list_tool_fixture.h"
#include "win16/kernel/cp932.h"
#include "win16/kernel/profile.h"

namespace {

using Outcome = test::ToolOutcome;

// A wave file of the given shape holding a tenth of a second of silence.
std::string Wave(int rate, int channels, int bits) {
    // Lowest byte first, as RIFF wants its numbers: le(16, 4) gives 16, 0, 0, 0.
    const auto le = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xFF);
        return out;
    };
    // Bytes for one sample of every channel. For 22050 Hz, stereo, 16 bits: block is 4, data 2205
    // * 4 = 8820, and the RIFF size 36 + 8820 = 8856, which leaves out the first 8 bytes of the
    // file.
    const std::uint32_t block = std::uint32_t(channels * bits / 8);
    const std::uint32_t data = std::uint32_t(rate / 10) * block;
    return "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(channels, 2) +
           le(std::uint32_t(rate), 4) + le(std::uint32_t(rate) * block, 4) + le(block, 2) +
           le(bits, 2) + "data" + le(data, 4) + std::string(data, '\0');
}

class SetTest : public test::ListToolTest {
protected:
    void SetUp() override { WriteIni(kBefore); }

    // Serves both as the starting file and as what a refused run must leave. It holds none of the
    // keys that `set` writes, so a key found later came from the run.
    static constexpr const char* kBefore = "[ミルテア]\r\n総数=0\r\n";
};

TEST_F(SetTest, EachSettingIsStoredInItsKeyAndForm) {
    const std::string sound = FileAt(home_.Root() + "/sounds/海 〜.wav", Wave(22050, 2, 16));
    struct Case {
        std::vector<std::string> args;
        const char* stored;
    };
    // A bare number of seconds is stored in the dialog's wording, so 30 becomes "30秒" and 0
    // becomes "すぐ". The background is kept as a flag for black, hence white is 0. The last case
    // must keep storing the sound file, because the check after the loop reads what it left.
    const Case cases[] = {
        {{"wait", "2分"}, "待ち時間=2分"},
        {{"wait", "30"}, "待ち時間=30秒"},
        {{"wait", "0"}, "待ち時間=すぐ"},
        {{"background", "white"}, "切替色が黒=0"},
        {{"background", "黒"}, "切替色が黒=1"},
        {{"random", "on"}, "おまかせモード=1"},
        {{"random", "off"}, "おまかせモード=0"},
        {{"volume", "0"}, "音量=0"},
        {{"volume", "5"}, "音量=5"},
        {{"sound-file", "sounds/海 〜.wav"}, "サウンドファイル=/"},
        {{"sound-file", sound, "sound", "on"}, "サウンド=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteIni(kBefore);
        std::vector<std::string> args{"set"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Run from the scratch root, so the relative sound path is found; its stored form must
        // start with a slash.
        Outcome set = Run(args, home_.Root());
        ASSERT_EQ(set.status, 0) << set.err;
        EXPECT_NE(ReadIni().find(std::string(c.stored)), std::string::npos) << ReadIni();
    }
    // The name as stored opens the file again (〜 has a stored form of its own).
    char stored[256];
    // The profile holds code page 932, so the key is converted before the lookup.
    GetPrivateProfileString(SettingsSection, test::ToCp932("サウンドファイル").c_str(), "", stored,
                            sizeof stored, SettingsFile);
    std::string opened;
    EXPECT_TRUE(win16::PathToFileSystem(stored, opened));
    EXPECT_EQ(opened, sound);
}

// A value the dialogs would not store refuses the whole run, the good
// values beside it included.
TEST_F(SetTest, AValueTheDialogsWouldNotStoreChangesNothing) {
    const std::string text = FileAt(home_.Root() + "/notes.wav", "not a wave");
    // A well-formed wave whose rate is what gets it refused, unlike the text file above.
    const std::string odd = FileAt(home_.Root() + "/odd.wav", Wave(1000, 1, 8));
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    const Case cases[] = {
        {{"wait", "45"}, "no wait step"},
        {{"wait", "6分"}, "no wait step"},
        {{"background", "grey"}, "black or white"},
        {{"random", "yes"}, "on or off"},
        {{"volume", "6"}, "0 (off) to 5"},
        {{"volume", "-1"}, "0 (off) to 5"},
        {{"volume", "3x"}, "0 (off) to 5"},
        {{"sound-file", text}, "not a wave file"},
        {{"sound-file", odd}, "1000 Hz"},
        {{"sound-file", home_.Root() + "/none.wav"}, "not found"},
        {{"sound-file", home_.Root()}, "not a regular file"},
        {{"sound", "on"}, "no sound file is set"},
        {{"colour", "black"}, "no setting \"colour\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        // The good value comes first: a tool that stored values one by one would have written the
        // volume before it met the bad one.
        std::vector<std::string> args{"set", "volume", "2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome set = Run(args);
        EXPECT_EQ(set.status, 1);
        EXPECT_NE(set.err.find(c.said), std::string::npos) << set.err;
        EXPECT_NE(set.err.find("nothing was changed"), std::string::npos) << set.err;
        // No case rewrites the file beforehand; each relies on the one before having left it as it
        // was.
        EXPECT_EQ(ReadIni(), kBefore);
    }
    // A name without a value is a usage error, status 2, apart from the 1 of a refused value.
    EXPECT_EQ(Run({"set", "volume"}).status, 2);
    Outcome help = Run({"set", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("sound-file FILE"), std::string::npos) << help.out;
}

}  // namespace
