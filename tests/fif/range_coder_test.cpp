// The range coder and its models must give back exactly what went in, for
// skewed and even bits alike and for every size of value.

#include <gtest/gtest.h>

#include "fif/range_coder.h"
#include "fif/symbol_io.h"

namespace {

TEST(RangeCoder, RoundTripsMixedSymbols) {
    std::uint32_t seed = 99;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    std::vector<int> bits;
    std::vector<std::int32_t> values;
    for (int i = 0; i < 20000; ++i) {
        bits.push_back(next() % 100 < 93);
        const int width = static_cast<int>(next() % 22);
        const std::int32_t v = static_cast<std::int32_t>(next() & ((1u << width) - 1));
        values.push_back(next() % 2 ? v : -v);
    }
    fif::RangeEncoder encoder;
    fif::EncodeIo out{encoder};
    fif::BitModel bit_model;
    fif::SignedModel value_model;
    fif::TreeModel<4> tree_model;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        out.Bit(bit_model, bits[i]);
        value_model.Code(out, values[i]);
        tree_model.Code(out, values[i] & 15);
        out.Direct(static_cast<std::uint32_t>(values[i]) & 0x1FF, 9);
    }
    ASSERT_FALSE(out.failed);
    const auto bytes = encoder.Finish();

    fif::RangeDecoder decoder(bytes);
    fif::DecodeIo in{decoder};
    fif::BitModel bit_model2;
    fif::SignedModel value_model2;
    fif::TreeModel<4> tree_model2;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        ASSERT_EQ(in.Bit(bit_model2, 0), bits[i]) << i;
        ASSERT_EQ(value_model2.Code(in, 0), values[i]) << i;
        ASSERT_EQ(tree_model2.Code(in, 0), values[i] & 15) << i;
        ASSERT_EQ(in.Direct(0, 9), static_cast<std::uint32_t>(values[i]) & 0x1FF) << i;
    }
    EXPECT_FALSE(in.failed);
    EXPECT_TRUE(decoder.Sound());
}

TEST(RangeCoder, NoticesReadingPastTheEnd) {
    fif::RangeEncoder encoder;
    fif::BitModel model;
    encoder.Encode(model, 1);
    const auto bytes = encoder.Finish();
    fif::RangeDecoder decoder(bytes);
    for (int i = 0; i < 200; ++i) {
        decoder.DecodeDirect(1);
    }
    EXPECT_FALSE(decoder.Sound());

    const std::vector<std::uint8_t> foreign = {0xFF, 1, 2, 3, 4};
    EXPECT_FALSE(fif::RangeDecoder(foreign).Sound());
}

// The decoder holds four bytes ahead of the bits it gives back, so four
// bytes read past the end are sound and a fifth is not. It starts with five;
// eight even bits take exactly one more.
TEST(RangeCoder, SoundUpToFourBytesPastTheEnd) {
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 3, 4, 5, 6};
    for (const auto& [bytes_read, sound] :
         {std::pair{5, true}, {7, true}, {11, true}, {12, false}, {40, false}}) {
        fif::RangeDecoder decoder(bytes);
        for (int i = 5; i < bytes_read; ++i) {
            decoder.DecodeDirect(8);
        }
        EXPECT_EQ(decoder.Sound(), sound) << bytes_read;
    }
}

}  // namespace
