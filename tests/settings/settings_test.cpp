/*
 * Writes a settings file, calls LoadSettings and checks the globals it fills. A table of rows
 * covers defaults, limits and wait labels, and a separate test feeds it bytes that are no settings
 * file at all. The result also depends on what the audio hardware can do, so each test sets an
 * override before loading and takes it back before checking.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/audio_availability.h"
#include "tests/support/settings_fixture.h"

namespace {

// The rows below fill these fields by position, so the order here must not change without changing
// them.
struct Expected {
    int password_on, black_background, wait_seconds, random_effects, sound_on, volume;
    const char* sound_file;
};

struct Row {
    const char* name;
    const char* ini;  // UTF-8; written as code page 932
    bool wave, volume_settable;
    Expected expected;
};

// The sound file keeps what it held when the machine has no wave output.
constexpr char kHeld[] = "/held.wav";

// Volume is held to 0..5, so 9 loads as 5 and -2 as 0. Where the volume cannot be set it becomes a
// mere on or off: 4 loads as 1, and 0 stays 0. Wait labels have to match exactly: 2分 gives 120
// seconds, but 2 分 with a blank gives 0. Sound switched on without a file loads as off.
const Row kRows[] = {
    {"empty file", "", true, true, {0, 1, 0, 0, 0, 3, ""}},
    {"all set",
     "[ミルテア]\r\nパスワード保護=1\r\n切替色が黒=0\r\n待ち時間=30秒\r\nおまかせモード=1\r\n"
     "サウンド=1\r\nサウンドファイル=/音/波.wav\r\n音量=5\r\n",
     true,
     true,
     {1, 0, 30, 1, 1, 5, "/音/波.wav"}},
    {"wait label", "[ミルテア]\n待ち時間=2分\n", true, true, {0, 1, 120, 0, 0, 3, ""}},
    {"unknown wait label", "[ミルテア]\n待ち時間=2 分\n", true, true, {0, 1, 0, 0, 0, 3, ""}},
    {"no settable volume", "[ミルテア]\n音量=4\n", true, false, {0, 1, 0, 0, 0, 1, ""}},
    {"no settable volume, off", "[ミルテア]\n音量=0\n", true, false, {0, 1, 0, 0, 0, 0, ""}},
    {"no wave output",
     "[ミルテア]\nサウンド=1\nサウンドファイル=/a.wav\n音量=4\n",
     false,
     true,
     {0, 1, 0, 0, 0, 0, kHeld}},
    {"sound on without a file",
     "[ミルテア]\nサウンド=1\nサウンドファイル=\n",
     true,
     true,
     {0, 1, 0, 0, 0, 3, ""}},
    {"volume beyond the levels", "[ミルテア]\n音量=9\n", true, true, {0, 1, 0, 0, 0, 5, ""}},
    {"negative volume", "[ミルテア]\n音量=-2\n", true, true, {0, 1, 0, 0, 0, 0, ""}},
    {"unusable numbers",
     "[ミルテア]\n切替色が黒=黒\nパスワード保護=x\n",
     true,
     true,
     {0, 1, 0, 0, 0, 3, ""}},
    {"other section only",
     "[MIRTEA Screen Saver]\nパスワード=ABC\n",
     true,
     true,
     {0, 1, 0, 0, 0, 3, ""}},
};

class LoadSettingsTest : public test::SettingsTest, public ::testing::WithParamInterface<Row> {};

TEST_P(LoadSettingsTest, ReadsTheFileWithItsDefaults) {
    const Row& row = GetParam();
    WriteIni(row.ini);
    platform::OverrideAudioAvailability(row.wave, row.volume_settable);
    // Gives the global a known old value. Rows expecting an empty name prove that loading
    // overwrites it, and the row without wave output proves that it is left alone there.
    std::strcpy(SoundFile, kHeld);
    LoadSettings();
    // Taken back before the checks, so that a failure cannot leave the override in place for later
    // tests.
    platform::OverrideAudioAvailability(std::nullopt, std::nullopt);

    const Expected& e = row.expected;
    EXPECT_EQ(PasswordOn, e.password_on);
    EXPECT_EQ(BlackBackground, e.black_background);
    EXPECT_EQ(WaitSeconds, e.wait_seconds);
    EXPECT_EQ(RandomEffects, e.random_effects);
    EXPECT_EQ(SoundOn, e.sound_on);
    EXPECT_EQ(Volume, e.volume);
    EXPECT_EQ(test::FromCp932(SoundFile), e.sound_file);
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, and the names must
// differ. "wait label" becomes wait_label.
INSTANTIATE_TEST_SUITE_P(Rows, LoadSettingsTest, ::testing::ValuesIn(kRows), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
});

class SettingsFileTest : public test::SettingsTest {};

TEST_F(SettingsFileTest, GarbageLoadsAsDefaults) {
    std::string garbage;
    // The factor is odd, so the low byte runs through all 256 values, zero and line breaks
    // included, and does so 16 times in 4096 bytes.
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919) & 0xFF);
    home_.Write("mirtea.ini", garbage);
    platform::OverrideAudioAvailability(true, true);
    LoadSettings();
    platform::OverrideAudioAvailability(std::nullopt, std::nullopt);
    EXPECT_EQ(PasswordOn, 0);
    EXPECT_EQ(BlackBackground, 1);
    EXPECT_EQ(Volume, 3);
}

}  // namespace
