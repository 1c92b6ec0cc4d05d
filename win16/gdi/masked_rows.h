#pragma once

// The row kernel of the masked transfers: each colour pixel takes one of two
// operands, chosen by its bit of a monochrome mask row. Eight mask bits give
// the lanes of eight pixels at once.

#include <cstddef>
#include <cstdint>

namespace win16::gdi {

enum class MaskOperand : std::uint8_t { Source, Destination, Constant };

struct MaskedRowOps {
    // Where the mask bit is 1, and where it is 0.
    MaskOperand fore = MaskOperand::Destination;
    MaskOperand back = MaskOperand::Source;
    // The pixels of Constant operands.
    std::uint32_t fore_value = 0;
    std::uint32_t back_value = 0;
};

// dst[i] takes the fore operand where bit first + i of bits is 1 and the back
// operand where it is 0, for n pixels; src may be null when neither operand is
// Source and must not overlap dst. stream: the transfer is too large for the
// cache, so stores that need not read dst may bypass it.
void MaskedColourRow(const MaskedRowOps& ops, std::uint32_t* dst, const std::uint32_t* src,
                     const std::uint8_t* bits, long long first, std::size_t n, bool stream);

// The instruction sets the kernel has, each wider one also running the ones
// below it for what does not fill a vector.
enum class SimdLevel : std::uint8_t { Plain, Sse2, Avx2 };
// The widest this machine runs, within the limit.
SimdLevel MaskedRowLevel();
// Caps the level, so tests can check each one against the reference.
void LimitMaskedRowLevel(SimdLevel level);

}  // namespace win16::gdi
