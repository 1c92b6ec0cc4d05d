#pragma once

// The show's engine on a screen of a chosen size, without any window: a
// SourceSurface holding a test picture and a WorkSurface of the background
// colour, as staging leaves them, ready for an effect's first PhaseIn tick.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_state.h"
#include "tests/support/settings_fixture.h"

namespace test {

using Frame = std::vector<std::uint32_t>;

class EngineTest : public SettingsTest {
protected:
    // The show's globals as a fresh run has them: nothing pending, no hold
    // begun, settings at their defaults.
    EngineTest();
    ~EngineTest() override;

    // Makes both surfaces width x height; the picture's every pixel differs
    // from black and white and from its neighbours.
    void SetUpScreen(int width, int height, bool black_background = true);

    // The pixels of a surface as 0x00RRGGBB, row by row.
    static Frame FrameOf(const EngineSurface& surface);
    static std::uint32_t BackgroundPixel();
    // The test picture's pixel at (x, y).
    static std::uint32_t PicturePixel(int x, int y);

    // Calls step while Phase stays phase, at most limit times, and returns
    // how many calls it took to leave it (limit + 1 when it never did).
    static int TicksInPhase(int (*step)(), EnginePhase phase, int limit = 10000);

    // How many WorkSurface pixels show the picture, and whether the others
    // are all background.
    static long long PicturePixelCount(const Frame& work);
    static bool OnlyPictureOrBackground(const Frame& work);

    // A PNG picture of width x height in one colour (0x00RRGGBB), in a scratch
    // directory; returns its path in UTF-8.
    std::string WritePicture(const std::string& name, int width, int height,
                             std::uint32_t colour) const;
    // Stores a list of (UTF-8 value, as stored after "組み合わせN=") entries with
    // its count, as the picture list dialog would, and sets the show's
    // PictureCount and NextIndex as the show's start does.
    void WriteShowList(const std::vector<std::string>& values, int next_index = 1);
};

}  // namespace test
