/*
 * Drives an offline show tick by tick and checks the engine phase before each tick and the screen
 * pixels after it. Each test writes a show list; those expecting a picture then call ReadNextEntry
 * once, so that the first staging tick finds one pending. Later pictures come from the read-ahead
 * during the hold.
 */
#include "engine/sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/engine_state.h"
#include "engine/offline_show.h"
#include "engine/pending_picture.h"
#include "engine/read_next_entry.h"
#include "engine/show_position.h"
#include "settings/settings.h"
#include "tests/support/engine_fixture.h"

namespace {

class SequencerTest : public test::EngineTest {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    // The screen, as 0x00RRGGBB pixels.
    test::Frame Screen() const {
        const auto bytes = show_.Screen().Bytes();
        // Four bytes make one pixel, so the copy fits only while the byte count is a multiple of
        // four.
        test::Frame frame(bytes.size() / 4);
        std::memcpy(frame.data(), bytes.data(), bytes.size());
        return frame;
    }
    bool ScreenIs(std::uint32_t colour) const {
        const test::Frame frame = Screen();
        return std::all_of(frame.begin(), frame.end(),
                           [&](std::uint32_t p) { return p == colour; });
    }

    // Built after the EngineTest base and destroyed before it.
    OfflineShow show_{kWidth, kHeight};
};

TEST_F(SequencerTest, ThePlainCutShowsEachPictureWholeAndTheBackgroundBetween) {
    const std::string red = WritePicture("red.png", kWidth, kHeight, 0xCC0000);
    const std::string blue = WritePicture("blue.png", kWidth, kHeight, 0x0000CC);
    WriteShowList({red + ",ストレート", blue + ",ストレート"});
    ASSERT_EQ(ReadNextEntry(), 0);

    // Phase of each tick and the colour the screen shows after it.
    struct Expected {
        EnginePhase phase;
        std::uint32_t colour;
    };
    std::vector<Expected> expected = {{PhaseLoad, 0x000000}, {PhaseIn, 0xCC0000}};
    // The hold begins, reads ahead, and ends on the first tick more than
    // 300 ms after it began: its eighth.
    for (int i = 0; i < 8; ++i)
        expected.push_back({PhaseHold, 0xCC0000});
    expected.push_back({PhaseOut, 0xCC0000});
    // Staging wipes the first picture, so background separates the two even in a plain cut.
    expected.push_back({PhaseLoad, 0x000000});
    expected.push_back({PhaseIn, 0x0000CC});

    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // Read before the tick, because the tick itself may move the phase on.
        EXPECT_EQ(Engine.Phase, expected[i].phase);
        ASSERT_EQ(show_.Tick(), 0);
        EXPECT_TRUE(ScreenIs(expected[i].colour));
    }
    EXPECT_EQ(Engine.Phase, PhaseHold);
}

TEST_F(SequencerTest, AListOfOneShowsThatPictureAgainAndAgain) {
    WriteShowList({WritePicture("red.png", kWidth, kHeight, 0xCC0000) + ",ストレート"});
    ASSERT_EQ(ReadNextEntry(), 0);
    int stagings = 0;
    for (int tick = 0; tick < 100; ++tick) {
        const bool staging = Engine.Phase == PhaseLoad;
        ASSERT_EQ(show_.Tick(), 0) << tick;
        if (staging) {
            ++stagings;
            EXPECT_TRUE(ScreenIs(0x000000)) << "the staging tick shows the background only";
        }
    }
    // One round takes 11 ticks: load, in, eight of hold, out. Staging therefore falls on ticks 0,
    // 11, ..., 99, which makes ten.
    EXPECT_EQ(stagings, 10);
}

TEST_F(SequencerTest, StagingWithNothingPendingEndsTheShow) {
    WriteShowList({});
    // Without ReadNextEntry nothing is pending, so the tick returns 1 and the phase stays at
    // PhaseLoad.
    EXPECT_EQ(show_.Tick(), 1);
    EXPECT_EQ(Engine.Phase, PhaseLoad);
}

TEST_F(SequencerTest, AWhiteBackgroundIsWhiteEverywhereOnTheStagingTick) {
    BlackBackground = 0;
    WriteShowList({WritePicture("small.png", 10, 10, 0xCC0000) + ",ストレート"});
    ASSERT_EQ(ReadNextEntry(), 0);
    ASSERT_EQ(show_.Tick(), 0);
    EXPECT_TRUE(ScreenIs(0xFFFFFF));
    ASSERT_EQ(show_.Tick(), 0);
    const test::Frame frame = Screen();
    EXPECT_EQ(frame[0], 0xFFFFFFu);
    // A 10 x 10 picture centred on 64 x 48 covers columns 27 to 36 and rows 19 to 28, so (32, 24)
    // lies inside it and pixel 0 outside.
    EXPECT_EQ(frame[std::size_t(24 * kWidth + 32)], 0xCC0000u) << "centred";
}

}  // namespace
