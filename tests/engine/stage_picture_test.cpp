#include "engine/stage_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "engine/engine_state.h"
#include "engine/offline_show.h"
#include "engine/pending_picture.h"
#include "engine/read_next_entry.h"
#include "settings/settings.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/handle_reserve.h"
#include "win16/gdi/dib.h"
#include "win16/gdi/gdi.h"
#include "win16/gdi/surface_faults.h"
#include "win16/kernel/global_memory.h"
#include "win16/kernel/handle_table.h"
#include "win16/user/window_dc.h"

namespace {

class StagePictureTest : public test::EngineTest {
protected:
    // Reads the one-entry list made of the picture, then stages it on a
    // screen of the show's size.
    int ReadAndStage(const std::string& value) {
        WriteShowList({value});
        EXPECT_EQ(ReadNextEntry(), 0);
        return Stage();
    }

    int Stage() {
        const HDC screen = GetDC(show_.Window());
        const int result = StagePicture(show_.Window(), screen, Engine.CurrentEffect);
        ReleaseDC(show_.Window(), screen);
        return result;
    }

    // The rectangle of the SourceSurface that holds colour, the rest being
    // background; checked pixel by pixel.
    void ExpectPictureAt(int x, int y, int w, int h, std::uint32_t colour) {
        const test::Frame source = FrameOf(Engine.SourceSurface);
        long long wrong = 0;
        for (int j = 0; j < Engine.ScreenHeight; ++j)
            for (int i = 0; i < Engine.ScreenWidth; ++i) {
                const bool inside = i >= x && i < x + w && j >= y && j < y + h;
                const std::uint32_t expected = inside ? colour : BackgroundPixel();
                wrong += source[std::size_t(j) * Engine.ScreenWidth + i] != expected;
            }
        EXPECT_EQ(wrong, 0) << "at " << x << "," << y << " " << w << "x" << h;
        const test::Frame work = FrameOf(Engine.WorkSurface);
        EXPECT_EQ(std::count(work.begin(), work.end(), BackgroundPixel()),
                  std::ptrdiff_t(work.size()))
            << "a fresh WorkSurface holds only the background";
    }

    OfflineShow show_{640, 480};
};

TEST_F(StagePictureTest, FitsWithoutEnlargingAndCentres) {
    const struct {
        int w0, h0, x, y, w, h;
    } cases[] = {
        {1000, 800, 20, 0, 600, 480},
        {1000, 500, 0, 80, 640, 320},
        {320, 200, 160, 140, 320, 200},
        {640, 480, 0, 0, 640, 480},
    };
    // On white, a band left unfilled shows as the fresh bitmap's black.
    for (const std::int16_t black : {1, 0})
        for (const bool fractal : {false, true}) {
            for (const auto& c : cases) {
                BlackBackground = black;
                SCOPED_TRACE(testing::Message() << c.w0 << "x" << c.h0 << (fractal ? " FIF" : "")
                                                << (black != 0 ? " on black" : " on white"));
                // A .FIF name goes through the DIB decoder, which reads any content.
                const std::string name = std::to_string(c.w0) + (fractal ? ".fif" : ".png");
                ASSERT_EQ(ReadAndStage(WritePicture(name, c.w0, c.h0, 0xCC3311) + ",ストレート"),
                          0);
                EXPECT_EQ(Pending.handle, 0) << "staging consumes the pending picture";
                ExpectPictureAt(c.x, c.y, c.w, c.h, 0xCC3311);
            }
        }
}

TEST(FitToScreen, KeepsFullSizesOfHugePictures) {
    Engine.ScreenWidth = 1920;
    Engine.ScreenHeight = 1080;
    const struct {
        int w0, h0, w, h;
    } cases[] = {
        {40000, 300, 1920, 14},  // a panorama wider than a 16-bit size
        {300, 40000, 8, 1080},    {65535, 65535, 1080, 1080},
        {3840, 2160, 1920, 1080}, {1920, 1080, 1920, 1080},
    };
    for (const auto& c : cases) {
        int w = c.w0;
        int h = c.h0;
        FitToScreen(w, h);
        EXPECT_EQ(w, c.w) << c.w0 << "x" << c.h0;
        EXPECT_EQ(h, c.h) << c.w0 << "x" << c.h0;
    }
    Engine = EngineState{};
}

// A 1-bit DIB 40000 pixels wide, red on the left half and blue on the right:
// read with 16-bit sizes it would be 25536 pixels narrower than nothing.
HGLOBAL PanoramaDib(int width, int height) {
    const std::size_t row = std::size_t((width + 31) / 32 * 4);
    const std::size_t size = sizeof(BITMAPINFOHEADER) + 8 + row * std::size_t(height);
    const HGLOBAL block = GlobalAlloc(GHND, DWORD(size));
    auto* base = static_cast<std::uint8_t*>(GlobalLock(block));
    const BITMAPINFOHEADER header{.biSize = 40,
                                  .biWidth = width,
                                  .biHeight = height,
                                  .biPlanes = 1,
                                  .biBitCount = 1,
                                  .biCompression = BI_RGB,
                                  .biSizeImage = 0,
                                  .biXPelsPerMeter = 0,
                                  .biYPelsPerMeter = 0,
                                  .biClrUsed = 0,
                                  .biClrImportant = 0};
    std::memcpy(base, &header, sizeof header);
    const RGBQUAD colours[2] = {{0x11, 0x22, 0xCC, 0}, {0xCC, 0x22, 0x11, 0}};  // red, blue
    std::memcpy(base + 40, colours, sizeof colours);
    for (int y = 0; y < height; ++y)
        std::memset(base + 48 + row * std::size_t(y) + row / 2, 0xFF, row - row / 2);
    GlobalUnlock(block);
    return block;
}

TEST_F(StagePictureTest, APanoramaBeyond32767PixelsIsFittedWhole) {
    Pending.handle = PanoramaDib(40000, 400);
    Pending.kind = 1;
    ASSERT_EQ(Stage(), 0);
    // 640 x 6, centred at y = 237; the left half red, the right half blue.
    const test::Frame source = FrameOf(Engine.SourceSurface);
    auto at = [&](int x, int y) { return source[std::size_t(y) * 640 + std::size_t(x)]; };
    EXPECT_EQ(at(10, 237), 0xCC2211u);
    EXPECT_EQ(at(300, 242), 0xCC2211u);
    EXPECT_EQ(at(340, 237), 0x1122CCu);
    EXPECT_EQ(at(630, 242), 0x1122CCu);
    EXPECT_EQ(at(10, 236), BackgroundPixel());
    EXPECT_EQ(at(10, 243), BackgroundPixel());
}

TEST_F(StagePictureTest, NothingPendingStagesNothing) {
    EXPECT_EQ(Stage(), 1);
    EXPECT_EQ(Engine.SourceSurface.dc, 0);
}

TEST_F(StagePictureTest, RestagingFreesTheSurfacesBefore) {
    const std::string picture = WritePicture("sea.png", 100, 80, 0x336699) + ",ストレート";
    ASSERT_EQ(ReadAndStage(picture), 0);
    const std::size_t bitmaps = win16::LiveHandleCount(win16::HandleKind::Bitmap);
    const std::size_t contexts = win16::LiveHandleCount(win16::HandleKind::DeviceContext);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(ReadAndStage(picture), 0);
    EXPECT_EQ(win16::LiveHandleCount(win16::HandleKind::Bitmap), bitmaps);
    EXPECT_EQ(win16::LiveHandleCount(win16::HandleKind::DeviceContext), contexts);
}

TEST_F(StagePictureTest, TheNamedEffectIsKeptUnlessEffectsAreDrawn) {
    const std::string picture = WritePicture("sea.png", 8, 8, 0x336699);
    ASSERT_EQ(ReadAndStage(picture + ",市松"), 0);
    EXPECT_EQ(Engine.CurrentEffect, EffectChecker);
    ASSERT_EQ(ReadAndStage(picture + ",ブロック"), 0);
    EXPECT_EQ(Engine.CurrentEffect, EffectBlock);
    EXPECT_EQ(PreviousEffect, EffectChecker);
    EXPECT_EQ(EarlierEffect, 0);
}

TEST_F(StagePictureTest, DrawnEffectsNeverRepeatEitherOfTheTwoBefore) {
    const std::string picture = WritePicture("sea.png", 8, 8, 0x336699);
    win16::ManualClock clock(0);
    for (const int random_setting : {0, 1}) {
        SCOPED_TRACE(random_setting);
        RandomEffects = std::int16_t(random_setting);
        Engine.CurrentEffect = 0;
        PreviousEffect = EarlierEffect = 0;
        // With the setting off, the stored name asks for the draw.
        const std::string value = picture + (random_setting ? ",ブロック" : ",(おまかせモード)");
        std::vector<Effect> shown;
        std::set<Effect> seen;
        for (int i = 0; i < 200; ++i) {
            // A clock that stands still, or moves by a multiple of 13, would
            // give the same remainder again and again.
            clock.Advance(i % 3 == 0 ? 0 : 13 * 7);
            ASSERT_EQ(ReadAndStage(value), 0);
            shown.push_back(Engine.CurrentEffect);
            seen.insert(Engine.CurrentEffect);
        }
        EXPECT_NE(shown[0], EffectScroll);
        EXPECT_NE(shown[1], EffectScroll);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_GE(shown[i], 0);
            EXPECT_LT(shown[i], EffectCount);
            if (i >= 1) {
                EXPECT_NE(shown[i], shown[i - 1]) << i;
            }
            if (i >= 2) {
                EXPECT_NE(shown[i], shown[i - 2]) << i;
            }
        }
    }
}

// Every place where staging wants a memory device context or a bitmap and
// gets none: 1007, the picture read is let go as staging promises (a bitmap
// at once, a decoded block when the show ends), and nothing is left behind
// once the show's objects are freed.
TEST_F(StagePictureTest, EveryMissingSurfaceGives1007AndLeaksNothing) {
    const struct {
        const char* place;
        bool fractal;
        // Contexts and bitmaps made before the one that fails.
        std::size_t made;
    } cases[] = {
        {"the SourceSurface's context", false, 0},
        {"the temporary context of a bitmap", false, 1},
        {"the SourceSurface's bitmap under a bitmap", false, 2},
        {"the WorkSurface's bitmap", false, 3},
        {"the WorkSurface's context", false, 4},
        {"the SourceSurface's context, fractal", true, 0},
        {"the SourceSurface's bitmap under a fractal picture", true, 1},
        {"the WorkSurface's bitmap, fractal", true, 2},
        {"the WorkSurface's context, fractal", true, 3},
    };
    const HDC screen = GetDC(show_.Window());
    const std::string picture = WritePicture("sea.png", 100, 80, 0x336699) + ",ストレート";
    const std::string fractal = WritePicture("sea.fif", 100, 80, 0x336699) + ",ストレート";
    const auto live = [] {
        return std::vector<std::size_t>{win16::LiveHandleCount(win16::HandleKind::Bitmap),
                                        win16::LiveHandleCount(win16::HandleKind::DeviceContext),
                                        win16::LiveHandleCount(win16::HandleKind::GlobalMemory)};
    };
    // A memory context's stock objects are made on its first use, for good.
    DeleteDC(CreateCompatibleDC(0));
    const std::vector<std::size_t> before = live();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        WriteShowList({c.fractal ? fractal : picture});
        ASSERT_EQ(ReadNextEntry(), 0);
        {
            const win16::gdi::SurfaceFaults faults(c.made);
            EXPECT_EQ(StagePicture(show_.Window(), screen, Engine.CurrentEffect), 1007);
        }
        EXPECT_EQ(Engine.WorkSurface.dc, 0);
        EXPECT_EQ(Engine.WorkSurface.bitmap, 0);
        if (c.made > 0 && !c.fractal) {
            EXPECT_EQ(Pending.handle, 0);
        }
        FreeEngineObjects();
        ReleasePendingPicture();
        EXPECT_EQ(live(), before);
    }
    // The rows name every context and bitmap staging makes: with one more,
    // each kind stages.
    for (const bool fractal_kind : {false, true}) {
        WriteShowList({fractal_kind ? fractal : picture});
        ASSERT_EQ(ReadNextEntry(), 0);
        const win16::gdi::SurfaceFaults faults(fractal_kind ? 4 : 5);
        EXPECT_EQ(StagePicture(show_.Window(), screen, Engine.CurrentEffect), 0);
    }
    ReleaseDC(show_.Window(), screen);
}

// A run whose objects took every handle: staging fails for want of them, and
// stages again once they are back, whatever was first made in that time.
TEST_F(StagePictureTest, StagingAfterTheHandlesRanOutWorksOnceTheyAreBack) {
    const HDC screen = GetDC(show_.Window());
    for (const char* name : {"sea.png", "sea.fif"}) {
        SCOPED_TRACE(name);
        WriteShowList({WritePicture(name, 100, 80, 0x336699) + ",ストレート"});
        ASSERT_EQ(ReadNextEntry(), 0);
        // Staging frees the surfaces before; those would be handles to spare.
        FreeEngineObjects();
        {
            const test::HandleReserve reserve(0);
            EXPECT_EQ(StagePicture(show_.Window(), screen, Engine.CurrentEffect), 1007);
        }
        ASSERT_EQ(ReadNextEntry(), 0);
        EXPECT_EQ(StagePicture(show_.Window(), screen, Engine.CurrentEffect), 0);
    }
    ReleaseDC(show_.Window(), screen);
}

// A decoded block too short for its header is no picture to draw from.
TEST_F(StagePictureTest, ADamagedDecodedBlockGives1007) {
    Pending.handle = GlobalAlloc(GHND, 12);
    Pending.kind = 1;
    EXPECT_EQ(Stage(), 1007);
    EXPECT_EQ(Engine.WorkSurface.dc, 0);
}

}  // namespace
