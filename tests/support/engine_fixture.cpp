/*
 * Builds the state an effect needs to run without a window, and measures what the effect has
 * drawn. The state lives in globals shared by all tests, so it is reset both before and after each
 * one. SetUpScreen makes the two surfaces and paints a picture computed from the coordinates; the
 * counting methods compute the same picture again and compare it with a frame read back from a
 * surface. The list and picture writers prepare files for tests that go through loading as well.
 */
#include "tests/support/engine_fixture.h"

#include <QImage>
#include <filesystem>

#include "engine/hold_step.h"
#include "engine/pending_picture.h"
#include "engine/show_position.h"
#include "platform/skip_report.h"
#include "settings/settings.h"
#include "win16/gdi/gdi.h"

namespace test {
namespace {

// Detach hands the context, the bitmap and the replaced bitmap over to the surface, so they
// outlive the temporary MemoryDc and have to be freed through the engine.
EngineSurface NewSurface(int width, int height) {
    const auto parts = win16::gdi::MemoryDc(0, CreateCompatibleBitmap(0, width, height)).Detach();
    return {.dc = parts.dc, .bitmap = parts.bitmap, .replaced = parts.replaced};
}

void ResetShowGlobals() {
    ReleasePendingPicture();
    PreviousEffect = 0;
    EarlierEffect = 0;
    HoldStart = 0;
    ReadAheadDue = 0;
    PictureCount = 0;
    // Entries are numbered from 1, so a fresh run starts at 1 and not at 0.
    NextIndex = 1;
    WaitSeconds = 0;
    RandomEffects = 0;
    BlackBackground = 1;
    // A skip is said once per run; each test is a run of its own.
    platform::ForgetReportedSkips();
}

}  // namespace

EngineTest::EngineTest() {
    ResetShowGlobals();
}

EngineTest::~EngineTest() {
    // The objects have to be freed while Engine still holds their handles; clearing it first would
    // lose them.
    FreeEngineObjects();
    Engine = EngineState{};
    ResetShowGlobals();
}

void EngineTest::SetUpScreen(int width, int height, bool black_background) {
    // Frees the surfaces of an earlier call, so a test may change the screen size midway.
    FreeEngineObjects();
    // Set before FillBackground below, which has to paint in this colour.
    BlackBackground = black_background ? 1 : 0;
    Engine = EngineState{};
    Engine.ScreenWidth = std::int16_t(width);
    Engine.ScreenHeight = std::int16_t(height);
    // An integer eighth of the height: 200 gives 25, 100 gives 12, and a height below 8 gives 0.
    Engine.StepUnit = std::int16_t(height / 8);
    Engine.SourceSurface = NewSurface(width, height);
    Engine.WorkSurface = NewSurface(width, height);
    // A failed ASSERT returns from this method only; the calling test goes on unless it checks for
    // the failure itself.
    ASSERT_NE(Engine.SourceSurface.bitmap, 0);
    ASSERT_NE(Engine.WorkSurface.bitmap, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = PicturePixel(x, y);
            // The picture value has red in its high byte, while a GDI colour has it in the low
            // one, so the parts are taken out and packed again.
            SetPixel(Engine.SourceSurface.dc, x, y, RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p)));
        }
    FillBackground(0, 0, width, height);
    Engine.Phase = PhaseIn;
    Engine.StepCounter = 0;
}

Frame EngineTest::FrameOf(const EngineSurface& surface) {
    BITMAP info{};
    GetObject(surface.bitmap, sizeof info, &info);
    Frame frame(std::size_t(info.bmWidth) * std::size_t(info.bmHeight));
    // Counts 4 bytes per pixel, which matches the frame's elements only for a 32-bit bitmap.
    GetBitmapBits(surface.bitmap, LONG(frame.size() * 4), frame.data());
    return frame;
}

std::uint32_t EngineTest::BackgroundPixel() {
    return BlackBackground != 0 ? 0x000000u : 0xFFFFFFu;
}

std::uint32_t EngineTest::PicturePixel(int x, int y) {
    // Components 1..254, so never black or white, and never equal for two
    // neighbours.
    const std::uint32_t r = 1 + std::uint32_t(x * 7 + y) % 254;
    // For example, the pixel at (1, 0) has red 1 + 7 = 8, green 1 + 3 = 4 and blue 1 + 1 = 2, so
    // it is 0x080402.
    const std::uint32_t g = 1 + std::uint32_t(y * 5 + x * 3) % 254;
    const std::uint32_t b = 1 + std::uint32_t(x + y) % 254;
    return (r << 16) | (g << 8) | b;
}

// The call that changes the phase is counted too, so a step that leaves at once gives 1.
int EngineTest::TicksInPhase(int (*step)(), EnginePhase phase, int limit) {
    for (int ticks = 1; ticks <= limit; ++ticks) {
        step();
        if (Engine.Phase != phase)
            return ticks;
    }
    return limit + 1;
}

long long EngineTest::PicturePixelCount(const Frame& work) {
    long long count = 0;
    // The frame has no width of its own, so it must come from a surface of the screen's size. On a
    // screen 320 wide, index 325 is the pixel (5, 1).
    const int width = Engine.ScreenWidth;
    for (std::size_t i = 0; i < work.size(); ++i)
        if (work[i] == PicturePixel(int(i % std::size_t(width)), int(i / std::size_t(width))))
            ++count;
    return count;
}

bool EngineTest::OnlyPictureOrBackground(const Frame& work) {
    const int width = Engine.ScreenWidth;
    for (std::size_t i = 0; i < work.size(); ++i) {
        const std::uint32_t expected =
            PicturePixel(int(i % std::size_t(width)), int(i / std::size_t(width)));
        if (work[i] != expected && work[i] != BackgroundPixel())
            return false;
    }
    return true;
}

std::string EngineTest::WritePicture(const std::string& name, int width, int height,
                                     std::uint32_t colour) const {
    const std::string directory = home_.Root() + "/pictures";
    std::filesystem::create_directories(directory);
    const std::string path = directory + "/" + name;
    QImage image(width, height, QImage::Format_RGB32);
    // The value is taken as 0x00RRGGBB and its top byte is ignored, so the picture is opaque.
    image.fill(QColor::fromRgb(colour));
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
    return path;
}

void EngineTest::WriteShowList(const std::vector<std::string>& values, int next_index) {
    std::string ini = "[ミルテア]\r\n総数=" + std::to_string(values.size()) + "\r\n";
    // Values are stored as given, without any check, so a test can also store entries that the
    // show has to skip.
    for (std::size_t i = 0; i < values.size(); ++i)
        ini += "組み合わせ" + std::to_string(i + 1) + "=" + values[i] + "\r\n";
    WriteIni(ini);
    PictureCount = std::int16_t(values.size());
    NextIndex = std::int16_t(next_index);
}

}  // namespace test
