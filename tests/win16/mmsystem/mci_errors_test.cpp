/*
 * Sends MCI command strings that must fail, and a few that must pass, and compares the error code,
 * the reply buffer, the error text and the device ids left behind. The fixture opens a wave under
 * the alias "battle" before the test body runs, so a test can tell whether a failed command
 * disturbed a device that was already open. Failed opens use a spare alias, x or y, which must
 * then resolve to id 0. Two kinds of output meet a short buffer here: a command's reply is given
 * whole or refused with an overflow error, while an error text is cut to fit.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "tests/win16/mmsystem/mci_fixture.h"
#include "tests/win16/mmsystem/mci_waves.h"
#include "win16/kernel/cp932.h"

namespace mci_test {
namespace {

// Shares one open device across the tests. A fatal failure in SetUp keeps the test body from
// running, so the tests can take "battle" as open.
class MciErrorTest : public MciTest {
protected:
    void SetUp() override {
        MciTest::SetUp();
        // The tests lean on this wave being 1000 ms long: its length is read back as "1000", and
        // position 1001 is the first one out of range.
        sound_test::WriteFile(Path("a.wav"), RampWave(kRate));
        ASSERT_EQ(Send("open waveaudio!" + Path("a.wav") + " alias battle"), 0u);
        battle_ = mciGetDeviceID("battle");
    }

    // Each error mciSendString gives has a text to show.
    static void ExpectText(MCIERROR error) {
        char text[256];
        EXPECT_TRUE(mciGetErrorString(error, text, sizeof text)) << error;
        EXPECT_GT(std::strlen(text), 0u) << error;
    }

    // Id of the open wave. Ids are handed out in sequence, so a later open that gets battle_ + 1
    // shows that the refused ones before it used none up.
    MCIDEVICEID battle_ = 0;
};

TEST_F(MciErrorTest, EveryBadCommandGetsItsErrorAndChangesNothing) {
    const std::string wave = Path("a.wav");
    // The rows fix which error wins as well as which commands fail. A quoted "from" is a plain
    // word, not a keyword; 4294967296 is 2^32, one more than 32 bits hold, so it is a bad integer
    // and not a range error; BATTLE clashes with battle because aliases ignore case; and "all" can
    // be neither played nor taken as an alias.
    const struct {
        std::string command;
        MCIERROR error;
    } rows[] = {
        {"", MCIERR_MISSING_COMMAND_STRING},
        {" \t ", MCIERR_MISSING_COMMAND_STRING},
        {"dance battle", MCIERR_UNRECOGNIZED_COMMAND},
        {"\x95\x5C battle", MCIERR_UNRECOGNIZED_COMMAND},
        {"play", MCIERR_MISSING_DEVICE_NAME},
        {"play \"\"", MCIERR_MISSING_DEVICE_NAME},
        {"play nobody", MCIERR_INVALID_DEVICE_NAME},
        {"play battle fast", MCIERR_UNRECOGNIZED_KEYWORD},
        {"play battle \"from\" 0", MCIERR_UNRECOGNIZED_KEYWORD},
        {"play battle from", MCIERR_MISSING_PARAMETER},
        {"play battle from x", MCIERR_BAD_INTEGER},
        {"play battle from -1", MCIERR_BAD_INTEGER},
        {"play battle from 4294967296", MCIERR_BAD_INTEGER},
        {"play battle from 0 from 0", MCIERR_DUPLICATE_FLAGS},
        {"play battle notify notify", MCIERR_DUPLICATE_FLAGS},
        {"play battle from 1001", MCIERR_OUTOFRANGE},
        {"play battle to 1001", MCIERR_OUTOFRANGE},
        {"play battle from 500 to 100", MCIERR_OUTOFRANGE},
        {"play all", MCIERR_CANNOT_USE_ALL},
        {"stop battle from 0", MCIERR_UNRECOGNIZED_KEYWORD},
        {"status battle", MCIERR_MISSING_PARAMETER},
        {"status battle colour", MCIERR_UNRECOGNIZED_KEYWORD},
        {"status battle time", MCIERR_UNRECOGNIZED_KEYWORD},
        {"status battle mode length", MCIERR_FLAGS_NOT_COMPATIBLE},
        {"set battle time format", MCIERR_MISSING_PARAMETER},
        {"set battle time format frames", MCIERR_BAD_TIME_FORMAT},
        {"set battle door open", MCIERR_UNRECOGNIZED_KEYWORD},
        {"close battle now", MCIERR_UNRECOGNIZED_KEYWORD},
        {"open \"" + wave, MCIERR_NO_CLOSING_QUOTE},
        {"open", MCIERR_MISSING_DEVICE_NAME},
        {"open waveaudio", MCIERR_FILENAME_REQUIRED},
        {"open waveaudio!", MCIERR_FILENAME_REQUIRED},
        {"open cdaudio", MCIERR_CANNOT_LOAD_DRIVER},
        {"open sequencer!" + wave + " alias x", MCIERR_CANNOT_LOAD_DRIVER},
        {"open gramophone!" + wave + " alias x", MCIERR_INVALID_DEVICE_NAME},
        {"open " + wave + " type gramophone alias x", MCIERR_INVALID_DEVICE_NAME},
        {"open waveaudio!" + wave + " type waveaudio alias x", MCIERR_FLAGS_NOT_COMPATIBLE},
        {"open " + Path("song.mp3") + " alias x", MCIERR_EXTENSION_NOT_FOUND},
        {"open " + Path("song") + " alias x", MCIERR_EXTENSION_NOT_FOUND},
        {"open waveaudio!" + wave + " alias battle", MCIERR_DUPLICATE_ALIAS},
        {"open waveaudio!" + wave + " alias BATTLE", MCIERR_DUPLICATE_ALIAS},
        {"open waveaudio!" + wave + " alias all", MCIERR_CANNOT_USE_ALL},
        {"open waveaudio!" + wave + " alias", MCIERR_MISSING_STRING_ARGUMENT},
        {"open waveaudio!" + wave + " alias x alias y", MCIERR_DUPLICATE_FLAGS},
        {"open waveaudio!" + wave + " alias x loudly", MCIERR_UNRECOGNIZED_KEYWORD},
    };
    // Started before the bad commands so that they have something to disturb. Its notification
    // stays pending until the stop below.
    ASSERT_EQ(Send("play battle from 0 notify", window_), 0u);
    for (const auto& row : rows) {
        // Starts non-empty, so an empty reply afterwards proves that the failing command cleared
        // the buffer.
        char reply[32] = "unset";
        EXPECT_EQ(mciSendString(row.command.c_str(), reply, sizeof reply, window_), row.error)
            << row.command;
        EXPECT_STREQ(reply, "") << row.command;
        ExpectText(row.error);
    }
    // A null command counts as an empty one, and the missing reply buffer does no harm.
    EXPECT_EQ(mciSendString(nullptr, nullptr, 0, 0), MCIERR_MISSING_COMMAND_STRING);
    EXPECT_EQ(mciGetDeviceID("battle"), battle_);
    EXPECT_EQ(mciGetDeviceID("x"), 0u);
    EXPECT_EQ(Ask("status battle mode"), "playing") << "the play went on through all of them";
    EXPECT_EQ(Send("stop battle"), 0u);
    // The play's one notice is the abort caused by the stop. A bad command that had restarted or
    // closed the device would have ended that play earlier.
    EXPECT_EQ(PumpNotices(1), (std::vector<Notice>{{MCI_NOTIFY_ABORTED, battle_}}));
}

// Every file that is no playable wave is refused at once, and nothing of it
// stays open. A FIFO or a device would block the open for good: an alarm
// ends the test rather than let it hang.
TEST_F(MciErrorTest, EveryBadFileIsRefusedAtOnce) {
    const std::vector<char> good = RampWave(1000);
    ASSERT_EQ(mkfifo(Path("pipe.wav").c_str(), 0600), 0);
    std::filesystem::create_directory(Path("dir.wav"));
    sound_test::WriteFile(Path("huge.wav"), good);
    // Growing the file to 200 MiB leaves the valid wave data at its front, so it is refused for
    // its size and not for a bad header.
    std::filesystem::resize_file(Path("huge.wav"), std::uintmax_t{200} << 20);
    sound_test::WriteFile(Path("empty.wav"), {});
    // Two refusals are kept apart: a header that makes no sense, such as 0 channels or 12 bits, is
    // an invalid file, while a well-formed one with an unsupported rate or channel count is
    // unsuitable for output.
    const struct {
        std::string path;
        std::vector<char> bytes;  // none: the file is made above, or missing
        MCIERROR error;
    } rows[] = {
        {Path("missing.wav"), {}, MCIERR_FILE_NOT_FOUND},
        {Path("none/a.wav"), {}, MCIERR_FILE_NOT_FOUND},
        {Path("bad\x81.wav"), {}, MCIERR_FILE_NOT_FOUND},
        {Path("pipe.wav"), {}, MCIERR_INVALID_FILE},
        {Path("dir.wav"), {}, MCIERR_INVALID_FILE},
        {"/dev/zero", {}, MCIERR_INVALID_FILE},
        {Path("huge.wav"), {}, MCIERR_OUT_OF_MEMORY},
        {Path("empty.wav"), {}, MCIERR_INVALID_FILE},
        {Path("text.wav"), {'h', 'e', 'l', 'l', 'o'}, MCIERR_INVALID_FILE},
        {Path("cut.wav"), std::vector<char>(good.begin(), good.begin() + 30), MCIERR_INVALID_FILE},
        {Path("1hz.wav"), sound_test::Wave(1, 1, 1, 16, sound_test::Square16(100, 1)),
         MCIERR_WAVE_OUTPUTSUNSUITABLE},
        {Path("3999hz.wav"), sound_test::Wave(1, 1, 3999, 16, sound_test::Square16(100, 1)),
         MCIERR_WAVE_OUTPUTSUNSUITABLE},
        {Path("fast.wav"), sound_test::Wave(1, 1, 384000, 16, sound_test::Square16(100, 1)),
         MCIERR_WAVE_OUTPUTSUNSUITABLE},
        {Path("9ch.wav"), sound_test::Wave(1, 9, 8000, 16, sound_test::Square16(90, 9)),
         MCIERR_WAVE_OUTPUTSUNSUITABLE},
        {Path("0ch.wav"), sound_test::Wave(1, 0, 8000, 16, sound_test::Square16(90, 1)),
         MCIERR_INVALID_FILE},
        {Path("12bit.wav"), sound_test::Wave(1, 1, 8000, 12, sound_test::Square16(90, 1)),
         MCIERR_INVALID_FILE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        // Empty bytes mean "do not write", which is why empty.wav has to be created above and not
        // through its row.
        if (!row.bytes.empty())
            sound_test::WriteFile(row.path, row.bytes);
        alarm(5);
        const MCIERROR error = Send("open waveaudio!" + row.path + " alias x");
        // Cancels the pending alarm, so the five seconds cover this open alone and cannot run out
        // in a later row or test.
        alarm(0);
        EXPECT_EQ(error, row.error);
        ExpectText(error);
        EXPECT_EQ(mciGetDeviceID("x"), 0u);
    }
    // A good file still opens, under the next free id.
    ASSERT_EQ(Send("open waveaudio!" + Path("a.wav") + " alias x"), 0u);
    EXPECT_EQ(mciGetDeviceID("x"), battle_ + 1);
}

TEST_F(MciErrorTest, RepliesNeverPassTheBuffer) {
    // A reply needs its length plus one byte for the NUL: "1000" fits in 5 bytes, but at 4 the
    // result is an error and an empty string, not "100".
    const struct {
        const char* command;
        UINT size;
        MCIERROR error;
        const char* reply;
    } rows[] = {
        {"status battle length", 5, 0, "1000"},
        {"status battle length", 4, MCIERR_PARAM_OVERFLOW, ""},
        {"status battle length", 1, MCIERR_PARAM_OVERFLOW, ""},
        {"status battle mode", 8, 0, "stopped"},
        {"status battle mode", 7, MCIERR_PARAM_OVERFLOW, ""},
        {"status battle time format", 12, MCIERR_PARAM_OVERFLOW, ""},
        {"play battle to 0", 16, 0, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.command) + " into " + std::to_string(row.size));
        char buffer[24];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(mciSendString(row.command, buffer, row.size, 0), row.error);
        EXPECT_STREQ(buffer, row.reply);
        // Bytes from the stated size onward must keep their fill, which shows that the size passed
        // is obeyed and not the array's real 24 bytes.
        for (std::size_t i = row.size; i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], 'x') << "written at " << i;
    }
    // No buffer, or one of no size: the command runs, nothing is written.
    char untouched = 'x';
    EXPECT_EQ(mciSendString("status battle mode", &untouched, 0, 0), 0u);
    EXPECT_EQ(untouched, 'x');
    EXPECT_EQ(mciSendString("status battle mode", nullptr, 64, 0), 0u);

    // The id of an open that cannot be told is not kept open.
    char one[1] = {'x'};
    // An open replies with the new device id, and one byte has room for the NUL but not for a
    // digit.
    EXPECT_EQ(mciSendString(("open waveaudio!" + Path("a.wav") + " alias y").c_str(), one, 1, 0),
              MCIERR_PARAM_OVERFLOW);
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(mciGetDeviceID("y"), 0u);
    char two[2];
    // The same command passes with one more byte. That also shows the failed attempt released both
    // the alias y and the id 2.
    EXPECT_EQ(mciSendString(("open waveaudio!" + Path("a.wav") + " alias y").c_str(), two, 2, 0),
              0u);
    EXPECT_STREQ(two, "2");
}

TEST_F(MciErrorTest, ErrorTextsAreCutWholeAndUnknownErrorsHaveNone) {
    char full[256];
    ASSERT_TRUE(mciGetErrorString(MCIERR_FILE_NOT_FOUND, full, sizeof full));
    std::string utf8;
    // The text arrives in code page 932 while the literal below is UTF-8, so it is converted
    // before the search.
    ASSERT_TRUE(win16::Cp932ToUtf8(full, utf8));
    EXPECT_NE(utf8.find("ファイル"), std::string::npos) << utf8;
    // With size 4, three bytes are free before the NUL, room for one double-byte character, so the
    // cut may hold 2 bytes but not 3.
    for (UINT size = 1; size < 12; ++size) {
        SCOPED_TRACE(size);
        char cut[16];
        std::memset(cut, 'x', sizeof cut);
        ASSERT_TRUE(mciGetErrorString(MCIERR_FILE_NOT_FOUND, cut, size));
        EXPECT_LT(std::strlen(cut), size);
        EXPECT_EQ(std::strncmp(cut, full, std::strlen(cut)), 0);
        // Even length proves this only while the text opens with double-byte characters; a
        // single-byte one near its start would give odd lengths without any split.
        EXPECT_EQ(std::strlen(cut) % 2, 0u) << "a double-byte character is never split";
        EXPECT_EQ(cut[size], 'x');
    }
    // 0 is what a successful command returns, and it has no text either. The buffer is emptied on
    // failure, so no stale text is left to show.
    for (const MCIERROR unknown : {MCIERROR(0), MCIERROR(255), MCIERROR(9999)}) {
        char text[8] = "unset";
        EXPECT_FALSE(mciGetErrorString(unknown, text, sizeof text)) << unknown;
        EXPECT_STREQ(text, "");
    }
    char none = 'x';
    // With size 0 even a known error fails, since not so much as the NUL can be written.
    EXPECT_FALSE(mciGetErrorString(MCIERR_FILE_NOT_FOUND, &none, 0));
    EXPECT_EQ(none, 'x');
}

}  // namespace
}  // namespace mci_test
