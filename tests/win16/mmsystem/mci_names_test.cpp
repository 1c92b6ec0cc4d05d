#include <gtest/gtest.h>

#include <filesystem>

#include "tests/win16/mmsystem/mci_fixture.h"
#include "tests/win16/mmsystem/mci_waves.h"

namespace mci_test {
namespace {

using MciNamesTest = MciTest;

// File names with blanks open quoted as they do elsewhere, and unquoted as
// the sound dialog sends them; a name that holds words of the command never
// changes what the command does.
TEST_F(MciNamesTest, FileNamesWithBlanksOpenQuotedOrNot) {
    std::filesystem::create_directory(Path("My Music"));
    const std::string spaced = Path("My Music/a b.wav");
    const std::string tricky = Path("My Music/x.wav alias evil");
    const std::string shouting = Path("LOUD.WAV");
    for (const std::string& path : {spaced, tricky, shouting})
        sound_test::WriteFile(path, RampWave(100));
    const struct {
        std::string command;
        const char* alias;
    } rows[] = {
        {"open waveaudio!" + spaced + " alias battle", "battle"},
        {"open \"" + spaced + "\" type waveaudio alias battle", "battle"},
        {"open \"waveaudio!" + spaced + "\" alias battle", "battle"},
        {"open waveaudio!\"" + spaced + "\" alias battle", "battle"},
        {"OPEN WaveAudio!" + spaced + " ALIAS Battle shareable", "BATTLE"},
        {"open waveaudio!" + tricky + " alias battle", "battle"},
        {"open " + shouting + " alias battle", "battle"},
        {"open \"" + spaced + "\"", spaced.c_str()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        ASSERT_EQ(Send(row.command), 0u);
        EXPECT_NE(mciGetDeviceID(row.alias), 0u);
        EXPECT_EQ(mciGetDeviceID("evil"), 0u);
        EXPECT_EQ(Ask(std::string("status \"") + row.alias + "\" length"), "12");
        EXPECT_EQ(Send(std::string("close \"") + row.alias + "\""), 0u);
    }
    // A name with blanks that names no file is not found.
    EXPECT_EQ(Send("open waveaudio!" + Path("My Music/none.wav") + " alias battle"),
              MCIERR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace mci_test
