#pragma once

// A binary adaptive range coder. Every symbol of the payload is a string of
// bits, each coded with a probability that adapts to the bits coded with it
// before; the models below turn small integers into such strings.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace fif {

inline constexpr int kProbBits = 15;
inline constexpr std::uint16_t kProbHalf = 1 << (kProbBits - 1);
inline constexpr int kAdaptShift = 5;

// The probability that the next bit is 0, in units of 2^-15.
struct BitModel {
    std::uint16_t p = kProbHalf;
};

class RangeEncoder {
public:
    void Encode(BitModel& model, int bit);
    // Bits of even chance, most significant first.
    void EncodeDirect(std::uint32_t value, int count);
    std::vector<std::uint8_t> Finish();

private:
    void ShiftLow();

    std::uint64_t low_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
    std::uint8_t cache_ = 0;
    std::uint64_t cache_size_ = 1;
    std::vector<std::uint8_t> out_;
};

class RangeDecoder {
public:
    explicit RangeDecoder(std::span<const std::uint8_t> bytes);
    // In the header: it runs once for every coded bit.
    int Decode(BitModel& model) { return Decode(model, model.p); }
    // With the model's probability p loaded already, so that a caller can
    // load it before it knows which model the bit before picks.
    int Decode(BitModel& model, std::uint32_t p) {
        const std::uint32_t bound = (range_ >> kProbBits) * p;
        // Chosen by masks, not a branch: the bits are the ones the models
        // could not predict, so a branch on them would guess wrong often,
        // and a compiler turns a plain conditional back into one.
        const std::uint32_t bit = code_ >= bound;
        const std::uint32_t mask = 0u - bit;
        code_ -= bound & mask;
        range_ = bound + ((range_ - 2 * bound) & mask);
        const std::uint32_t up = ((1u << kProbBits) - p) >> kAdaptShift;
        const std::uint32_t down = p >> kAdaptShift;
        model.p = static_cast<std::uint16_t>(p + (up & ~mask) - (down & mask));
        Normalise();
        return static_cast<int>(bit);
    }
    std::uint32_t DecodeDirect(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            range_ >>= 1;
            const std::uint32_t bit = code_ >= range_;
            code_ -= range_ & (0u - bit);
            value = (value << 1) | bit;
            Normalise();
        }
        return value;
    }
    // False when the stream did not start as the encoder starts it, or when
    // the decoder has read well past its end: either way the bits are not
    // the ones that were coded.
    bool Sound() const { return sound_ && past_end_ <= 4; }
    std::size_t BytesLeft() const { return static_cast<std::size_t>(end_ - next_); }

private:
    void Normalise() {
        while (range_ < (1u << 24)) {
            range_ <<= 8;
            code_ = (code_ << 8) | Next();
        }
    }
    std::uint8_t Next() {
        if (next_ != end_) {
            return *next_++;
        }
        ++past_end_;
        return 0;
    }

    // Pointers, not an index into a span: a decoder copied into locals
    // keeps one register for where it reads.
    const std::uint8_t* next_;
    const std::uint8_t* end_;
    std::uint32_t range_ = 0xFFFFFFFFu;
    std::uint32_t code_ = 0;
    // Bytes asked for after the last one, each read as 0.
    std::size_t past_end_ = 0;
    bool sound_ = true;
};

// Cost in 1/256 bit of coding bit with model, for the encoder's estimates.
int BitCost(const BitModel& model, int bit);

}  // namespace fif
