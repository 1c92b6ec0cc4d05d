/*
 * Drives the output level through PxVolumeSet and PxVolumeRestore: a set hands out a token, and
 * restoring that token brings back the level it replaced. The level outlasts a test, so the tests
 * that change it put it back before they end.
 */
#include <gtest/gtest.h>

#include "platform/audio_availability.h"
#include "platform/companion.h"
#include "platform/sound_output.h"

namespace {

using platform::OutputLevel;
using platform::ScopedAudioAvailability;

TEST(VolumeTest, NoOutputDeviceGivesNoTokenAndKeepsTheLevel) {
    ScopedAudioAvailability forced(false, std::nullopt);
    const int before = OutputLevel();
    EXPECT_EQ(PxVolumeSet(1, 1), 0);
    EXPECT_EQ(OutputLevel(), before);
    PxVolumeRestore(0);
    EXPECT_EQ(OutputLevel(), before);
}

TEST(VolumeTest, EachTokenRestoresTheLevelItReplacedOnce) {
    ScopedAudioAvailability forced(true, std::nullopt);
    const int start = OutputLevel();
    const WORD first = PxVolumeSet(2, 1);
    EXPECT_EQ(OutputLevel(), 2);
    const WORD second = PxVolumeSet(4, 1);
    EXPECT_EQ(OutputLevel(), 4);
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_NE(first, second);

    PxVolumeRestore(second);
    EXPECT_EQ(OutputLevel(), 2);
    // Moves off level 2, so that a spent token that still worked would show by bringing 2 back.
    PxVolumeSet(3, 1);
    PxVolumeRestore(second);  // spent: nothing happens
    EXPECT_EQ(OutputLevel(), 3);
    PxVolumeRestore(0);
    EXPECT_EQ(OutputLevel(), 3);
    PxVolumeRestore(first);
    EXPECT_EQ(OutputLevel(), start);
}

TEST(VolumeTest, LevelsOutsideTheRangeAreClamped) {
    ScopedAudioAvailability forced(true, std::nullopt);
    const WORD loud = PxVolumeSet(9, 1);
    EXPECT_EQ(OutputLevel(), 5);
    const WORD quiet = PxVolumeSet(-4, 1);
    EXPECT_EQ(OutputLevel(), 0);
    // Newest first: quiet brings back 5, then loud the level from before the test.
    PxVolumeRestore(quiet);
    PxVolumeRestore(loud);
}

// Tokens keep coming after the 16-bit counter wraps, and never as 0.
TEST(VolumeTest, ManyRoundsNeverGiveZero) {
    ScopedAudioAvailability forced(true, std::nullopt);
    const int start = OutputLevel();
    // A WORD has 65536 values, so 70000 rounds must reuse some; i % 6 runs through levels 0 to 5.
    for (int i = 0; i < 70000; ++i) {
        const WORD token = PxVolumeSet(i % 6, 1);
        ASSERT_NE(token, 0) << i;
        PxVolumeRestore(token);
    }
    EXPECT_EQ(OutputLevel(), start);
}

}  // namespace
