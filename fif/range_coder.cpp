/*
 * Turns bits into bytes by narrowing an interval, held in low_ and range_, by each bit's
 * probability, and estimates what a bit would cost. RangeDecoder repeats the same arithmetic, so
 * splits, adaptation and renormalising must change on both sides together.
 */
#include "fif/range_coder.h"

#include <array>
#include <cmath>

namespace fif {
namespace {

constexpr std::uint32_t kTop = 1u << 24;

// The shift keeps p between 31 and 32737, so neither bit's share of the range is ever empty.
void Adapt(BitModel& model, int bit) {
    if (bit) {
        model.p -= model.p >> kAdaptShift;
    } else {
        model.p += ((1u << kProbBits) - model.p) >> kAdaptShift;
    }
}

}  // namespace

void RangeEncoder::Encode(BitModel& model, int bit) {
    const std::uint32_t bound = (range_ >> kProbBits) * model.p;
    if (bit) {
        low_ += bound;
        range_ -= bound;
    } else {
        range_ = bound;
    }
    Adapt(model, bit);
    while (range_ < kTop) {
        range_ <<= 8;
        ShiftLow();
    }
}

void RangeEncoder::EncodeDirect(std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        range_ >>= 1;
        if ((value >> i) & 1) {
            low_ += range_;
        }
        while (range_ < kTop) {
            range_ <<= 8;
            ShiftLow();
        }
    }
}

void RangeEncoder::ShiftLow() {
    // A carry out of low reaches the bytes held back in cache_.
    if (static_cast<std::uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
        const std::uint8_t carry = static_cast<std::uint8_t>(low_ >> 32);
        std::uint8_t held = cache_;
        // With a carry, a held 0x12 and one 0xFF go out as 0x13 and 0x00.
        do {
            out_.push_back(static_cast<std::uint8_t>(held + carry));
            held = 0xFF;
        } while (--cache_size_ != 0);
        cache_ = static_cast<std::uint8_t>(low_ >> 24);
    }
    ++cache_size_;
    low_ = (low_ & 0x00FFFFFFu) << 8;
}

std::vector<std::uint8_t> RangeEncoder::Finish() {
    // Four shifts take the bytes of low_; the fifth pushes the last one out of cache_.
    for (int i = 0; i < 5; ++i) {
        ShiftLow();
    }
    return std::move(out_);
}

RangeDecoder::RangeDecoder(std::span<const std::uint8_t> bytes)
    : next_(bytes.data()), end_(bytes.data() + bytes.size()) {
    // The encoder's first byte is always 0.
    sound_ = Next() == 0;
    // Empty input has run five bytes past its end after this loop, so Sound() is already false.
    for (int i = 0; i < 4; ++i) {
        code_ = (code_ << 8) | Next();
    }
}

int BitCost(const BitModel& model, int bit) {
    static const auto table = [] {
        std::array<int, 257> t{};
        for (int i = 0; i <= 256; ++i) {
            // The half step keeps log2 away from zero; p0 = 128 gives 128.5 / 257, exactly one
            // bit.
            const double p = (i + 0.5) / 257.0;
            t[i] = static_cast<int>(std::lround(-std::log2(p) * 256));
        }
        return t;
    }();
    const int p0 = model.p >> (kProbBits - 8);
    return table[bit ? 256 - p0 : p0];
}

}  // namespace fif
