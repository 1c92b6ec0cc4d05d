/*
 * Checks the picture that PxFallbackBegin paints and PxFallbackStep animates, by counting and
 * comparing the pixels of test windows. Begin covers the window with a black or white background,
 * with a line of words for some results, and repeated steps then bring up dim lights around that
 * line. The fallback belongs to one window at a time, the one platform::FallbackWindow reports,
 * and steps for another window leave that one unpainted. The first snapshot after Begin therefore
 * serves as the reference: whatever differs from the background there is the hint, which later
 * steps must not alter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/companion.h"
#include "platform/show_session.h"
#include "tests/platform/show_window.h"
#include "win16/gdi/gdi.h"
#include "win16/user/window_dc.h"

namespace {

using show_test::Background;
using show_test::Window;

// Paints the window red, as a picture the show left behind would be.
void PaintRed(HWND window) {
    HDC dc = GetDC(window);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Larger than the windows painted here; drawing is clipped to the window, so one size serves
    // them all.
    const RECT all{0, 0, 4000, 4000};
    FillRect(dc, &all, red);
    DeleteObject(red);
    ReleaseDC(window, dc);
}

class FallbackTest : public testing::Test {
protected:
    void TearDown() override { PxShowEnd(); }
};

TEST_F(FallbackTest, OnlyAnEmptyListGetsWordsAtFirst) {
    const struct {
        int result;
        bool black;
        int width;
        bool words;
    } rows[] = {{1, true, 320, true},
                {1, false, 320, true},
                {0, true, 320, false},
                {1007, false, 320, false},
                {1010, true, 320, false},
                {1, true, 120, true}};  // as narrow as a preview: the line shrinks to fit
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.result << (row.black ? " black " : " white ") << row.width);
        const int height = row.width * 3 / 4;
        Window window(row.width, height);
        // Red left uncovered by Begin would count as a pixel other than the background, so the
        // counts below also prove that the whole window was repainted.
        PaintRed(window.Handle());
        PxFallbackBegin(window.Handle(), row.result, row.black);
        const std::uint32_t back = Background(row.black);
        const int other = window.CountOther(back);
        if (!row.words) {
            // Zero also covers the side edges, so these rows need no further check.
            EXPECT_EQ(other, 0);
            continue;
        }
        EXPECT_GT(other, 40);
        // At 320 by 240 the words may take fewer than 7680 pixels; a large patch of leftover red
        // would exceed that.
        EXPECT_LT(other, row.width * height / 10);
        // Nothing reaches the side edges.
        const std::vector<std::uint32_t> pixels = window.Snapshot();
        for (int y = 0; y < height; ++y) {
            // Rows follow each other without padding: at width 320, row 2 runs from index 640 to
            // 959.
            EXPECT_EQ(pixels[std::size_t(y * row.width)], back) << y;
            EXPECT_EQ(pixels[std::size_t(y * row.width + row.width - 1)], back) << y;
        }
    }
}

// Each step touches a few small squares; the lights come up, stay dim, keep
// off the hint and leave the background its colour.
TEST_F(FallbackTest, StepsChangeLittleAndLeaveTheRestAlone) {
    constexpr int kWidth = 480;
    constexpr int kHeight = 360;
    for (const auto& [result, black] : {std::pair{1, true}, std::pair{1008, false}}) {
        SCOPED_TRACE(result);
        Window window(kWidth, kHeight);
        PxFallbackBegin(window.Handle(), result, black);
        const std::uint32_t back = Background(black);
        const std::vector<std::uint32_t> begun = window.Snapshot();
        // This moves on with each tick to measure single steps, while begun stays fixed as the
        // reference for the hint.
        std::vector<std::uint32_t> before = begun;
        std::vector<std::uint8_t> ever_lit(begun.size(), 0);
        int most_changed = 0;
        int hint_touched = 0;
        for (int tick = 0; tick < 240; ++tick) {
            PxFallbackStep(window.Handle());
            const std::vector<std::uint32_t> after = window.Snapshot();
            // Plain pointers keep the debug builds quick over every pixel.
            const std::uint32_t* now = after.data();
            const std::uint32_t* was = before.data();
            const std::uint32_t* first = begun.data();
            std::uint8_t* lit = ever_lit.data();
            int changed = 0;
            for (std::size_t i = 0; i < after.size(); ++i) {
                changed += now[i] != was[i];
                lit[i] |= now[i] != back;
                // Compared with the first snapshot and not the last tick, so a hint pixel that was
                // altered counts again on each tick until it is restored.
                hint_touched += first[i] != back && now[i] != first[i];
            }
            most_changed = std::max(most_changed, changed);
            before = after;
        }
        EXPECT_EQ(hint_touched, 0);
        EXPECT_GT(most_changed, 0);
        // One step may change fewer than 1728 of the 172800 pixels.
        EXPECT_LT(most_changed, kWidth * kHeight / 100);
        int lit = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            // Skips the hint and the pixels that are plain background now, which leaves the lights
            // still showing after the last tick.
            if (begun[i] != back || before[i] == back)
                continue;
            ++lit;
            const std::uint32_t pixel = before[i];
            // Pixels are 0xRRGGBB: 0x404830 splits into 64, 72 and 48, so its brightest channel is
            // 72 and its darkest 48. On black the brightest is capped at 100; on white the darkest
            // may fall no lower than 160.
            const int brightest = std::max({pixel >> 16, (pixel >> 8) & 0xFF, pixel & 0xFF});
            const int darkest = std::min({pixel >> 16, (pixel >> 8) & 0xFF, pixel & 0xFF});
            if (black)
                EXPECT_LE(brightest, 100) << i;
            else
                EXPECT_GE(darkest, 160) << i;
        }
        EXPECT_GT(lit, 0);
        // The corners are never reached: a light keeps its whole disc inside.
        EXPECT_FALSE(ever_lit.front());
        EXPECT_FALSE(ever_lit.back());
    }
}

TEST_F(FallbackTest, StepsForOtherOrDestroyedWindowsDoNothing) {
    Window shown(200, 150);
    Window other(200, 150);
    PaintRed(other.Handle());
    PxFallbackBegin(shown.Handle(), 1, TRUE);
    for (int tick = 0; tick < 150; ++tick)
        PxFallbackStep(other.Handle());
    EXPECT_EQ(other.CountOther(0xFF0000u), 0);
    EXPECT_EQ(platform::FallbackWindow(), shown.Handle());
    // Copied before Destroy, so that the step below can be given the handle of a window that no
    // longer exists.
    const HWND gone = shown.Handle();
    shown.Destroy();
    PxFallbackStep(gone);
    EXPECT_EQ(platform::FallbackWindow(), HWND(0));
    PxFallbackStep(0);
    PxFallbackBegin(0, 1, TRUE);
    EXPECT_EQ(platform::FallbackWindow(), HWND(0));
}

// Windows with little or no room beside the hint: the lights that find no
// place stay dark and the hint stays whole.
TEST_F(FallbackTest, CrampedWindowsKeepTheHintWhole) {
    // The tall window has little width to spare and the wide one little height, so both directions
    // are tried besides the tiny sizes.
    for (const auto& [width, height] :
         {std::pair{1, 1}, std::pair{8, 8}, std::pair{30, 4000}, std::pair{200, 40}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        Window window(width, height);
        PxFallbackBegin(window.Handle(), 1, FALSE);
        const std::vector<std::uint32_t> begun = window.Snapshot();
        for (int tick = 0; tick < 200; ++tick)
            PxFallbackStep(window.Handle());
        const std::vector<std::uint32_t> after = window.Snapshot();
        for (std::size_t i = 0; i < after.size(); ++i) {
            // Only the hint's pixels are held to their first value; the background may light up
            // wherever a light did find room.
            if (begun[i] != Background(false)) {
                ASSERT_EQ(after[i], begun[i]) << i;
            }
        }
    }
}

}  // namespace
