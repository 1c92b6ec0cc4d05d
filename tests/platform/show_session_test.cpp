/*
 * Checks the state the platform layer keeps for a running show: the attach count, the show window
 * and the window of the fallback effect. That state outlives a single test, so the tests either
 * measure from the count they find or begin and end a show of their own. The remaining tests cover
 * the window fill before a show and the realizing of a palette, reading the results from the
 * window's backing pixels or from return values.
 */
#include "platform/show_session.h"

#include <gtest/gtest.h>

#include "platform/companion.h"
#include "tests/platform/show_window.h"
#include "win16/gdi/gdi.h"
#include "win16/user/window_dc.h"

namespace {

using show_test::Background;
using show_test::Window;

TEST(ShowSessionTest, AttachCountsAndTheLastDetachEndsTheShow) {
    Window window(64, 48);
    // Another test may have left attaches behind, so the count is checked relative to this value.
    const int start = platform::AttachCount();
    PxAttach(1);
    PxAttach(1);
    EXPECT_EQ(platform::AttachCount(), start + 2);
    PxShowBegin(window.Handle());
    PxFallbackBegin(window.Handle(), 1007, TRUE);
    PxDetach(1);
    EXPECT_TRUE(platform::ShowRunning());
    EXPECT_EQ(platform::FallbackWindow(), window.Handle());
    // Drains the attaches that were there before as well; only the step to zero ends the show and
    // its fallback.
    while (platform::AttachCount() > 0)
        PxDetach(1);
    EXPECT_FALSE(platform::ShowRunning());
    EXPECT_EQ(platform::FallbackWindow(), HWND(0));
    PxDetach(1);  // one too many: nothing to undo
    EXPECT_EQ(platform::AttachCount(), 0);
}

TEST(ShowSessionTest, ScreenPrepareFillsTheWholeWindow) {
    for (bool black : {true, false}) {
        Window window(90, 70);
        HDC dc = GetDC(window.Handle());
        SetPixel(dc, 5, 5, RGB(1, 2, 3));
        // The last pixel of the 90 x 70 window, so a fill that stops one row or column short is
        // noticed. Neither colour set here is black or white, so both fills have to replace them.
        SetPixel(dc, 89, 69, RGB(200, 100, 0));
        ReleaseDC(window.Handle(), dc);
        PxScreenPrepare(window.Handle(), black);
        EXPECT_EQ(window.CountOther(Background(black)), 0) << black;
    }
    PxScreenPrepare(0, TRUE);
}

TEST(ShowSessionTest, ShowEndStopsTheFallback) {
    Window window(120, 90);
    PxShowBegin(window.Handle());
    PxFallbackBegin(window.Handle(), 1010, TRUE);
    EXPECT_EQ(platform::FallbackWindow(), window.Handle());
    PxShowEnd();
    EXPECT_FALSE(platform::ShowRunning());
    EXPECT_EQ(platform::FallbackWindow(), HWND(0));
    // Steps after the end must paint nothing. The count below relies on the new window's pixels
    // starting as zero.
    for (int tick = 0; tick < 200; ++tick)
        PxFallbackStep(window.Handle());
    EXPECT_EQ(window.CountOther(0), 0);
    // A new show starts without the last one's fallback.
    PxFallbackBegin(window.Handle(), 1010, TRUE);
    // The fallback was started outside a show this time, and beginning the show has to drop it.
    PxShowBegin(window.Handle());
    EXPECT_EQ(platform::FallbackWindow(), HWND(0));
    PxShowEnd();
}

TEST(ShowSessionTest, RealizingAPaletteChangesNoEntryOnTrueColour) {
    Window window(16, 16);
    // LOGPALETTE declares room for one entry only, so the second is placed right behind it, where
    // CreatePalette reads on when the count is 2.
    struct {
        LOGPALETTE header;
        PALETTEENTRY more[1];
    } two{{0x300, 2, {{10, 20, 30, 0}}}, {{40, 50, 60, 0}}};
    HPALETTE palette = CreatePalette(&two.header);
    ASSERT_NE(palette, 0);
    EXPECT_EQ(PxRealizePalette(window.Handle(), palette), 0);
    // A missing window or a missing palette also counts as no entry changed.
    EXPECT_EQ(PxRealizePalette(0, palette), 0);
    EXPECT_EQ(PxRealizePalette(window.Handle(), 0), 0);
    // The palette went back out of the context and can be deleted.
    EXPECT_EQ(DeleteObject(palette), TRUE);
}

}  // namespace
