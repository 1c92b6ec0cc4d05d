#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_availability.h"
#include "platform/companion.h"
#include "platform/sound_mix.h"
#include "platform/sound_output.h"
#include "tests/platform/sound_wave_files.h"
#include "tests/support/temp_config_home.h"

namespace {

using sound_test::Square16;
using sound_test::Wave;
using sound_test::WriteFile;

// SDL's disk driver stands in for a device: it runs the callback as a
// device would and writes what it gets to a file.
class SoundOutputTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", Output().c_str(), 1);
    }
    void TearDown() override {
        PxSoundStop();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    std::string Path(const std::string& name) const { return scratch_.Root() + "/" + name; }
    std::string Output() const { return Path("device.raw"); }

    test::TempConfigHome scratch_;
    platform::ScopedAudioAvailability forced_{true, std::nullopt};
};

TEST_F(SoundOutputTest, PlaysEveryFormatTheLoaderReads) {
    std::vector<char> float_data;
    for (int i = 0; i < 4000; ++i)
        sound_test::PutWord(float_data, i % 32 < 16 ? 0x3F000000u : 0xBF000000u, 4);  // +-0.5
    std::vector<char> byte_data(3000);
    for (std::size_t i = 0; i < byte_data.size(); ++i)
        byte_data[i] = char(i % 20 < 10 ? 40 : 220);
    const struct {
        const char* name;
        std::vector<char> bytes;
    } rows[] = {
        {"pcm16 mono 22050", Wave(1, 1, 22050, 16, Square16(2000, 1))},
        {"pcm16 stereo 44100", Wave(1, 2, 44100, 16, Square16(2000, 2))},
        {"pcm8 stereo 11025", Wave(1, 2, 11025, 8, byte_data)},
        {"float stereo 48000", Wave(3, 2, 48000, 32, float_data)},
        {"pcm16 six channels", Wave(1, 6, 8000, 16, Square16(500, 6))},
        {"ima adpcm mono 22050", sound_test::ImaAdpcmWave(22050, 4)},
    };
    const WORD token = PxVolumeSet(5, 1);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WriteFile(Path("sound.wav"), row.bytes);
        PxSoundPlay(token, Path("sound.wav").c_str(), 1);
        EXPECT_TRUE(platform::SoundPlaying());
        PxSoundStop();
        EXPECT_FALSE(platform::SoundPlaying());
    }
    PxVolumeRestore(token);
}

TEST_F(SoundOutputTest, StopsAndReplaysInAnyOrder) {
    PxSoundStop();  // nothing playing yet
    WriteFile(Path("a.wav"), Wave(1, 1, 22050, 16, Square16(4000, 1)));
    const WORD token = PxVolumeSet(3, 1);
    PxSoundPlay(token, Path("a.wav").c_str(), 1);
    PxSoundPlay(token, Path("a.wav").c_str(), 0);  // replaces the first
    EXPECT_TRUE(platform::SoundPlaying());
    // The level changes under the running callback.
    for (int level = 0; level <= 5; ++level) {
        PxVolumeRestore(PxVolumeSet(level, 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    PxSoundStop();
    PxSoundStop();
    EXPECT_FALSE(platform::SoundPlaying());
    PxVolumeRestore(token);
}

TEST_F(SoundOutputTest, RefusesWhatIsNoWaveAndSaysWhyOnce) {
    const std::vector<char> good = Wave(1, 1, 22050, 16, Square16(1000, 1));
    WriteFile(Path("empty.wav"), {});
    WriteFile(Path("text.wav"), {'h', 'e', 'l', 'l', 'o'});
    WriteFile(Path("cut.wav"), std::vector<char>(good.begin(), good.begin() + 30));
    WriteFile(Path("silent.wav"), Wave(1, 1, 22050, 16, {}));
    WriteFile(Path("norate.wav"), Wave(1, 1, 0, 16, Square16(100, 1)));
    // A wave header on 200 MB of (sparse) nothing: refused before reading.
    WriteFile(Path("huge.wav"), good);
    std::filesystem::resize_file(Path("huge.wav"), std::uintmax_t{200} << 20);
    const std::string rows[] = {
        Path("missing.wav"), Path("empty.wav"),  Path("text.wav"), Path("cut.wav"),
        Path("silent.wav"),  Path("norate.wav"), Path("huge.wav"),
        Path("bad\x81"),  // a lone lead byte: no code page 932 name
    };
    const WORD token = PxVolumeSet(5, 1);
    for (const std::string& path : rows) {
        SCOPED_TRACE(path);
        testing::internal::CaptureStderr();
        PxSoundPlay(token, path.c_str(), 1);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(platform::SoundPlaying());
        std::size_t times = 0;
        for (std::size_t at = said.find("no sound from"); at != std::string::npos;
             at = said.find("no sound from", at + 1))
            ++times;
        EXPECT_EQ(times, 1u) << said;
    }
    PxSoundPlay(token, nullptr, 1);
    EXPECT_FALSE(platform::SoundPlaying());
    PxVolumeRestore(token);
}

// Each would hang the saver: a FIFO blocks the open for good, and a device
// buffer at 1 Hz lasts half an hour, which closing the device waits out.
// Each runs in a child that an alarm ends, so a hang fails rather than
// stalls the run.
TEST_F(SoundOutputTest, RefusesWhatWouldHangTheSaver) {
    ASSERT_EQ(mkfifo(Path("pipe.wav").c_str(), 0600), 0);
    std::filesystem::create_directory(Path("dir.wav"));
    const struct {
        const char* name;
        std::vector<char> bytes;  // empty: the file is made above
        const char* why;
    } rows[] = {
        {"pipe.wav", {}, "FIFO"},
        {"dir.wav", {}, "directory"},
        {"1hz.wav", Wave(1, 1, 1, 16, Square16(100, 1)), "1 Hz"},
        {"slow.wav", Wave(1, 1, 3999, 16, Square16(100, 1)), "3999 Hz"},
        {"fast.wav", Wave(1, 1, 384000, 16, Square16(100, 1)), "384000 Hz"},
        {"no-channels.wav", Wave(1, 0, 22050, 16, Square16(100, 1)), ""},
        {"many-channels.wav", Wave(1, 9, 22050, 16, Square16(90, 9)), "9 channels"},
        {"12-bit.wav", Wave(1, 1, 22050, 12, Square16(100, 1)), ""},
        {"4-bit.wav", Wave(1, 1, 22050, 4, Square16(100, 1)), ""},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const WORD token = PxVolumeSet(5, 1);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.bytes.empty())
            WriteFile(Path(row.name), row.bytes);
        const std::string path = Path(row.name);
        EXPECT_EXIT(
            {
                alarm(5);
                PxSoundPlay(token, path.c_str(), 1);
                const bool playing = platform::SoundPlaying();
                PxSoundStop();
                std::exit(playing ? 1 : 0);
            },
            testing::ExitedWithCode(0), std::string("no sound from .*") + row.why);
    }
    PxVolumeRestore(token);
}

// The lowest and highest rates still played, and stopping either is quick.
TEST_F(SoundOutputTest, StoppingIsBoundedAtEveryRateItPlays) {
    const WORD token = PxVolumeSet(5, 1);
    for (int rate : {4000, 8000, 192000}) {
        SCOPED_TRACE(rate);
        WriteFile(Path("a.wav"), Wave(1, 2, rate, 16, Square16(rate / 10, 2)));
        PxSoundPlay(token, Path("a.wav").c_str(), 1);
        ASSERT_TRUE(platform::SoundPlaying());
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const auto start = std::chrono::steady_clock::now();
        PxSoundStop();
        // A stop takes about three buffers, under 200 ms; unbounded buffers
        // at 4000 Hz would make it seconds. The room between is for a loaded
        // machine.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    }
    PxVolumeRestore(token);
}

TEST_F(SoundOutputTest, NoDeviceNoSound) {
    platform::ScopedAudioAvailability none(false, std::nullopt);
    WriteFile(Path("a.wav"), Wave(1, 1, 22050, 16, Square16(1000, 1)));
    EXPECT_EQ(PxVolumeSet(5, 1), 0);
    PxSoundPlay(0, Path("a.wav").c_str(), 1);
    EXPECT_FALSE(platform::SoundPlaying());
}

// What reaches the device is the wave, looped, times the level's gain.
TEST_F(SoundOutputTest, TheDeviceGetsTheWaveAtTheLevel) {
    WriteFile(Path("a.wav"), Wave(1, 1, 22050, 16, Square16(300, 1)));
    for (int level : {0, 2, 5}) {
        SCOPED_TRACE(level);
        const WORD token = PxVolumeSet(level, 1);
        PxSoundPlay(token, Path("a.wav").c_str(), 1);
        ASSERT_TRUE(platform::SoundPlaying());
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        PxSoundStop();
        PxVolumeRestore(token);
        std::ifstream file(Output(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), {}};
        ASSERT_GE(bytes.size(), 4 * 2000u);  // more than the wave's own 300 samples
        float peak = 0;
        for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
            float sample;
            std::copy_n(bytes.data() + at, 4, reinterpret_cast<char*>(&sample));
            peak = std::max(peak, std::fabs(sample));
        }
        EXPECT_NEAR(peak, 20000.0f / 32768.0f * platform::GainOfLevel(level), 0.05f);
    }
}

}  // namespace
