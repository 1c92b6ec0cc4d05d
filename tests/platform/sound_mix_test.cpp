/*
 * Checks the arithmetic between a volume level and the samples sent out: GainOfLevel turns a level
 * into a factor, and MixLooped fills a buffer from a source, starting at a position that it moves
 * on for the next call.
 */
#include "platform/sound_mix.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::GainOfLevel;
using platform::MixLooped;

TEST(SoundMixTest, GainRisesFromSilenceToFullAndClampsOutsideLevels) {
    EXPECT_EQ(GainOfLevel(0), 0.0f);
    EXPECT_EQ(GainOfLevel(platform::kFullLevel), 1.0f);
    for (int level = 1; level <= platform::kFullLevel; ++level)
        EXPECT_GT(GainOfLevel(level), GainOfLevel(level - 1)) << level;
    EXPECT_EQ(GainOfLevel(-3), 0.0f);
    EXPECT_EQ(GainOfLevel(99), 1.0f);
}

TEST(SoundMixTest, LoopsScalesAndClips) {
    const std::vector<float> source = {0.5f, -0.5f, 1.0f, -2.0f};
    struct Row {
        const char* name;
        std::size_t start;
        bool repeat;
        float gain;
        std::size_t out_size;
        std::vector<float> expected;
        std::size_t end;
    };
    // The position may end at 4, the source's length, instead of going back to 0. Gain comes
    // before clipping: -2.0 at 0.4 gives -0.8, where clipping first would give -0.4. A looping
    // start past the end begins again at 0, not at 9 mod 4.
    const Row rows[] = {
        {"wraps round", 2, true, 1.0f, 6, {1.0f, -1.0f, 0.5f, -0.5f, 1.0f, -1.0f}, 4},
        {"scaled", 0, true, 0.4f, 4, {0.2f, -0.2f, 0.4f, -0.8f}, 4},
        {"silent level", 1, true, 0.0f, 3, {0.0f, 0.0f, 0.0f}, 4},
        {"once, then silence", 3, false, 1.0f, 3, {-1.0f, 0.0f, 0.0f}, 4},
        {"past the end once", 9, false, 1.0f, 2, {0.0f, 0.0f}, 9},
        {"past the end looping", 9, true, 1.0f, 2, {0.5f, -0.5f}, 2},
        {"longer than several loops",
         0,
         true,
         0.5f,
         9,
         {0.25f, -0.25f, 0.5f, -1.0f, 0.25f, -0.25f, 0.5f, -1.0f, 0.25f},
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // 7.0 lies outside the clipped range, so a sample left unwritten shows up.
        std::vector<float> out(row.out_size, 7.0f);
        std::size_t position = row.start;
        MixLooped(source, position, row.repeat, row.gain, out);
        ASSERT_EQ(out.size(), row.expected.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_FLOAT_EQ(out[i], row.expected[i]) << i;
        EXPECT_EQ(position, row.end);
    }
}

TEST(SoundMixTest, EmptySourceGivesSilence) {
    std::vector<float> out(5, 3.0f);
    std::size_t position = 0;
    // Looping over no samples must still end, with the old 3.0 values overwritten.
    MixLooped({}, position, true, 1.0f, out);
    EXPECT_EQ(out, std::vector<float>(5, 0.0f));
}

}  // namespace
