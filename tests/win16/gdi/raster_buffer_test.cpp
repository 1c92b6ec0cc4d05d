/*
 * Checks that a RasterBuffer starts out zeroed even when its memory was used before, and that
 * copies and moves keep ownership of the bytes apart.
 */
#include "win16/gdi/raster_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

using win16::gdi::RasterBuffer;

bool AllZero(const RasterBuffer& buffer) {
    return std::all_of(buffer.Data(), buffer.Data() + buffer.Size(),
                       [](std::uint8_t byte) { return byte == 0; });
}

TEST(RasterBuffer, EveryNewBufferIsZeroEvenWhenItReusesFreedMemory) {
    // Screen-sized buffers are kept when freed and handed out again.
    for (std::size_t size : {std::size_t{100}, std::size_t{8294400}}) {
        for (int round = 0; round < 3; ++round) {
            // Freed at the end of each round, so the next round may be given the same memory.
            RasterBuffer buffer(size);
            ASSERT_EQ(buffer.Size(), size);
            ASSERT_TRUE(AllZero(buffer)) << size << " round " << round;
            // Dirties the whole buffer, so reused memory that was not cleared would fail the next
            // round's check.
            std::memset(buffer.Data(), 0xFF, size);
        }
    }
}

TEST(RasterBuffer, CopiesOwnTheirBytesAndMovesLeaveNothingBehind) {
    RasterBuffer original(300000);
    original.Data()[299999] = 7;
    RasterBuffer copy(original);
    copy.Data()[299999] = 9;
    EXPECT_EQ(original.Data()[299999], 7);
    RasterBuffer moved(std::move(original));
    EXPECT_EQ(moved.Data()[299999], 7);
    EXPECT_EQ(original.Size(), 0u);
    // Assigning a copy must give moved its own bytes, not share those of copy.
    moved = copy;
    EXPECT_EQ(moved.Data()[299999], 9);
    EXPECT_NE(moved.Data(), copy.Data());
}

}  // namespace
