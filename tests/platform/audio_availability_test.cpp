#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/audio_availability.h"
#include "platform/companion.h"

namespace {

using platform::ScopedAudioAvailability;

// The machine may have no sound server at all; the answer must still come
// at once and stay the same for the rest of the run.
TEST(AudioAvailabilityTest, AnswersPromptlyAndConsistently) {
    auto start = std::chrono::steady_clock::now();
    BOOL first = PxWaveAvailable();
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::seconds(5));
    EXPECT_TRUE(first == TRUE || first == FALSE);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PxWaveAvailable(), first);
    }
    EXPECT_EQ(PxVolumeAvailable(), first);
}

// SDL's stand-in drivers claim a device; sound sent there reaches nobody.
TEST(AudioAvailabilityTest, StandInDriversAreNoOutput) {
    // A re-executed child asks afresh, whatever this process already cached.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* driver : {"dummy", "disk"}) {
        SCOPED_TRACE(driver);
        EXPECT_EXIT(
            {
                setenv("SDL_AUDIODRIVER", driver, 1);
                std::exit(PxWaveAvailable() == FALSE && PxVolumeAvailable() == FALSE ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
}

TEST(AudioAvailabilityTest, OverrideForcesEachAnswerAndRestores) {
    const BOOL real = PxWaveAvailable();
    struct Row {
        std::optional<bool> wave;
        std::optional<bool> volume;
        BOOL expected_wave;
        BOOL expected_volume;
    };
    const Row rows[] = {
        {true, false, TRUE, FALSE},          {false, true, FALSE, TRUE},
        {true, std::nullopt, TRUE, TRUE},  // volume follows the forced wave answer
        {false, std::nullopt, FALSE, FALSE}, {std::nullopt, false, real, FALSE},
        {std::nullopt, true, real, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "wave " << row.wave.value_or(-1) << " volume " << row.volume.value_or(-1));
        {
            ScopedAudioAvailability forced(row.wave, row.volume);
            EXPECT_EQ(PxWaveAvailable(), row.expected_wave);
            EXPECT_EQ(PxVolumeAvailable(), row.expected_volume);
        }
        EXPECT_EQ(PxWaveAvailable(), real);
        EXPECT_EQ(PxVolumeAvailable(), real);
    }
}

TEST(AudioAvailabilityTest, PlainOverrideCallIsUndoneByNullopt) {
    const BOOL real = PxWaveAvailable();
    platform::OverrideAudioAvailability(!real, std::nullopt);
    EXPECT_EQ(PxWaveAvailable(), !real);
    EXPECT_EQ(PxVolumeAvailable(), !real);
    platform::OverrideAudioAvailability(std::nullopt, std::nullopt);
    EXPECT_EQ(PxWaveAvailable(), real);
    EXPECT_EQ(PxVolumeAvailable(), real);
}

}  // namespace
