// The add-pictures dialog's parts that run without the file dialog.

#include "config/add_pictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DrawRandomEffectTest, EachDrawDiffersFromTheTwoBeforeIt) {
    // No effect is -1, so the first draw has only 3 to avoid. The loop never assigns either
    // variable: the draw itself must move the history on, or later draws could repeat recent ones.
    Effect before = -1, before_that = 3;
    std::vector<Effect> drawn;
    for (int i = 0; i < 40; ++i)
        drawn.push_back(DrawRandomEffect(before, before_that));
    EXPECT_NE(drawn[0], 3) << "the first differs from the seed";
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        ASSERT_GE(drawn[i], 0);
        ASSERT_LT(drawn[i], EffectCount);
        if (i >= 1) {
            EXPECT_NE(drawn[i], drawn[i - 1]) << i;
        }
        if (i >= 2) {
            EXPECT_NE(drawn[i], drawn[i - 2]) << i;
        }
    }
}

}  // namespace
