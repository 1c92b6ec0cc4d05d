#pragma once

// The 256 ternary raster operations. An operation's index (bits 16..23 of
// its code) is its own truth table: the result for pattern bit P, source bit
// S and destination bit D is bit (P << 2 | S << 1 | D) of the index.

#include <array>
#include <cstdint>

#include "win16/gdi/gdi_types.h"

namespace win16::gdi {

constexpr BYTE Rop3Index(DWORD rop) {
    return BYTE(rop >> 16);
}

// Which operands an operation reads, so a blit skips what it does not need.
struct Rop3Operands {
    bool pattern;
    bool source;
    bool destination;
};

constexpr Rop3Operands OperandsOf(BYTE index) {
    // An operand matters when flipping it changes some entry of the table.
    return {.pattern = (((index >> 4) ^ index) & 0x0F) != 0,
            .source = (((index >> 2) ^ index) & 0x33) != 0,
            .destination = (((index >> 1) ^ index) & 0x55) != 0};
}

inline constexpr std::array<Rop3Operands, 256> kRop3Table = [] {
    std::array<Rop3Operands, 256> table{};
    for (unsigned index = 0; index < table.size(); ++index)
        table[index] = OperandsOf(BYTE(index));
    return table;
}();

// Applies the operation to every bit of the operands at once.
constexpr std::uint32_t ApplyRop3(BYTE index, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    std::uint32_t result = 0;
    for (unsigned entry = 0; entry < 8; ++entry) {
        if ((index >> entry) & 1u)
            result |= ((entry & 4) ? p : ~p) & ((entry & 2) ? s : ~s) & ((entry & 1) ? d : ~d);
    }
    return result;
}

}  // namespace win16::gdi
