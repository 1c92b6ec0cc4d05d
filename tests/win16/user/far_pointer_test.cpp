/*
 * Checks that the address of an object turns into a LONG and back again. A plain value stays the
 * same for the same object, while a scoped value stops naming anything once its scope ends.
 */
#include <gtest/gtest.h>

#include "win16/user/far_pointer.h"

namespace win16 {
namespace {

TEST(FarPointer, AddressesRoundTripAndUnknownValuesNameNothing) {
    int lasting = 0;
    const LONG value = FarAddress(&lasting);
    EXPECT_NE(value, 0);
    EXPECT_EQ(FarAddress(&lasting), value);
    EXPECT_EQ(FarObject<int>(value), &lasting);
    EXPECT_EQ(FarAddress(nullptr), 0);
    EXPECT_EQ(NearAddress(0), nullptr);
    EXPECT_EQ(NearAddress(0x7FFFFFF0), nullptr);
    int brief = 0;
    LONG scoped_value;
    {
        const ScopedFarAddress scoped(&brief);
        scoped_value = scoped.value();
        EXPECT_EQ(FarObject<int>(scoped_value), &brief);
        // The object already has a lasting value, so the scope hands out that one instead of a new
        // one. Its end must then leave the value working, which the last check confirms.
        const ScopedFarAddress again(&lasting);
        EXPECT_EQ(again.value(), value);
    }
    EXPECT_EQ(NearAddress(scoped_value), nullptr);
    EXPECT_EQ(FarObject<int>(value), &lasting) << "a scope never ends a lasting value";
}

}  // namespace
}  // namespace win16
