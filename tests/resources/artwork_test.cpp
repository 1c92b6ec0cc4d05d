#include "resources/artwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace resources {
namespace {

constexpr int kWidth = 298, kHeight = 140;

struct Box {
    int left = kWidth, top = kHeight, right = -1, bottom = -1;  // inclusive
};

// Where the picture drawn without a layer differs from the whole one: that
// layer's pixels, its shadow included.
Box LayerBox(unsigned layer) {
    const auto whole = DrawTitle(kWidth, kHeight);
    const auto without = DrawTitle(kWidth, kHeight, kTitleAll & ~layer);
    Box box;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Colour& a = whole[std::size_t(y * kWidth + x)];
            const Colour& b = without[std::size_t(y * kWidth + x)];
            if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) <
                1.0f / 255)
                continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// At the usual dialog sizes the control shows only about the middle 230 x 86
// of the picture: the name and the pictures must lie wholly inside it.
TEST(ArtworkTest, TheNameAndThePicturesLieInTheMiddleThatAlwaysShows) {
    constexpr int kLeft = (kWidth - 230) / 2, kTop = (kHeight - 86) / 2;
    const struct {
        unsigned layer;
        const char* name;
        int min_width, min_height;
    } cases[] = {{kTitleName, "name", 100, 20}, {kTitlePictures, "pictures", 60, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Box box = LayerBox(c.layer);
        EXPECT_GE(box.right - box.left + 1, c.min_width) << "large enough to read";
        EXPECT_GE(box.bottom - box.top + 1, c.min_height);
        EXPECT_GE(box.left, kLeft);
        EXPECT_LT(box.right, kLeft + 230);
        EXPECT_GE(box.top, kTop);
        EXPECT_LT(box.bottom, kTop + 86);
    }
}

TEST(ArtworkTest, TheNameIsCentredAcross) {
    const Box box = LayerBox(kTitleName);
    // The shadow falls to the right, so the ink's box is off centre by up to
    // its offset.
    EXPECT_NEAR(box.left + box.right + 1, kWidth, 4) << box.left << ".." << box.right;
}

}  // namespace
}  // namespace resources
