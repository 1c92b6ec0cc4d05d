#pragma once

// One description of each binarisation serves three purposes: the encoder
// writes through EncodeIo, the decoder reads through DecodeIo, and the
// encoder's rate estimates count through CostIo. Writing the syntax once
// keeps the three from ever disagreeing.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>

#include "fif/range_coder.h"

namespace fif {

struct EncodeIo {
    RangeEncoder& coder;
    int Bit(BitModel& model, int bit) {
        coder.Encode(model, bit);
        return bit;
    }
    std::uint32_t Direct(std::uint32_t value, int count) {
        coder.EncodeDirect(value, count);
        return value;
    }
    bool Overrun() const { return false; }
    bool failed = false;
};

struct DecodeIo {
    RangeDecoder& coder;
    int Bit(BitModel& model, int) { return coder.Decode(model); }
    std::uint32_t Direct(std::uint32_t, int count) { return coder.DecodeDirect(count); }
    bool Overrun() const { return !coder.Sound(); }
    bool failed = false;
};

// Counts 1/256 bits without adapting the models.
struct CostIo {
    int cost = 0;
    int Bit(BitModel& model, int bit) {
        cost += BitCost(model, bit);
        return bit;
    }
    std::uint32_t Direct(std::uint32_t value, int count) {
        cost += 256 * count;
        return value;
    }
    bool Overrun() const { return false; }
    bool failed = false;
};

// A value of `bits` bits, most significant first, each bit coded in the
// context of the bits above it.
template <int kBits>
struct TreeModel {
    std::array<BitModel, (1 << kBits)> nodes{};

    template <class Io>
    int Code(Io& io, int value) {
        int node = 1;
        if constexpr (std::is_same_v<Io, DecodeIo>) {
            // Both children are loaded while a bit is decoded: the next bit
            // need not wait for a load that this one's outcome addresses.
            std::uint32_t p = nodes[1].p;
            for (int i = kBits - 1; i > 0; --i) {
                const std::uint32_t p0 = nodes[2 * node].p;
                const std::uint32_t p1 = nodes[2 * node + 1].p;
                const int bit = io.coder.Decode(nodes[node], p);
                node = 2 * node + bit;
                p = p0 ^ ((p0 ^ p1) & (0u - static_cast<std::uint32_t>(bit)));
            }
            return 2 * node + io.coder.Decode(nodes[node], p) - (1 << kBits);
        }
        for (int i = kBits - 1; i >= 0; --i) {
            const int bit = io.Bit(nodes[node], (value >> i) & 1);
            node = (node << 1) | bit;
        }
        return node - (1 << kBits);
    }
};

// Unsigned integers as an adaptive Elias-gamma code: the bit length in
// unary, its top fraction bit modelled, the rest even.
struct UnsignedModel {
    static constexpr int kMaxLength = 24;
    std::array<BitModel, kMaxLength + 1> length{};
    std::array<BitModel, kMaxLength + 1> top{};

    template <class Io>
    std::uint32_t Code(Io& io, std::uint32_t value) {
        const std::uint32_t u = value + 1;
        const int k = std::max(0, static_cast<int>(std::bit_width(u)) - 1);
        int n = 0;
        while (io.Bit(length[n], n < k ? 1 : 0)) {
            if (++n > kMaxLength - 1) {
                io.failed = true;
                return 0;
            }
        }
        if (n == 0) {
            return 0;
        }
        std::uint32_t r = 1;
        r = (r << 1) | static_cast<std::uint32_t>(io.Bit(top[n], (u >> (n - 1)) & 1));
        if (n > 1) {
            r = (r << (n - 1)) | io.Direct(u & ((1u << (n - 1)) - 1), n - 1);
        }
        return r - 1;
    }
};

struct SignedModel {
    BitModel zero;
    BitModel sign;
    UnsignedModel magnitude;

    template <class Io>
    std::int32_t Code(Io& io, std::int32_t value) {
        if (!io.Bit(zero, value != 0)) {
            return 0;
        }
        const int negative = io.Bit(sign, value < 0);
        const std::uint32_t mag = value < 0 ? static_cast<std::uint32_t>(-value) - 1
                                            : static_cast<std::uint32_t>(value) - 1;
        const std::uint32_t m = magnitude.Code(io, mag);
        if (m >= (1u << 30)) {
            io.failed = true;
            return 0;
        }
        return negative ? -static_cast<std::int32_t>(m) - 1 : static_cast<std::int32_t>(m) + 1;
    }
};

}  // namespace fif
