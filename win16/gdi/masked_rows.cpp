/*
 * Draws a row of 32-bit pixels whose operands are picked by mask bits. MaskedColourRow and
 * RowWithFore turn the two run-time operands into template arguments, so the inner loops are
 * compiled for one pair and never test the operand kind. Row then picks the instruction set, and
 * the vector rows take eight pixels per mask byte while PlainPixels does what is left over. The
 * level cap is the only state callers can change, and it is read again for each row.
 */
#include "win16/gdi/masked_rows.h"

#include <algorithm>
#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MIRTEA_MASKED_X86 1
#endif

namespace win16::gdi {
namespace {

// Starts at the widest level, so nothing is capped until LimitMaskedRowLevel is called.
std::atomic<SimdLevel> level_limit{SimdLevel::Avx2};

// The widest level the processor supports, asked once and kept. The vector rows are compiled for
// their own instruction sets, so they may only run after this check has allowed them.
SimdLevel MachineLevel() {
#ifdef MIRTEA_MASKED_X86
    static const SimdLevel level = __builtin_cpu_supports("avx2")   ? SimdLevel::Avx2
                                   : __builtin_cpu_supports("sse2") ? SimdLevel::Sse2
                                                                    : SimdLevel::Plain;
    return level;
#else
    return SimdLevel::Plain;
#endif
}

// Eight bits of a row from bit `at` on; all eight lie in the row.
unsigned FetchByte(const std::uint8_t* bits, long long at) {
    const std::uint8_t* byte = bits + (at >> 3);
    const unsigned shift = unsigned(at & 7);
    // An aligned byte is returned alone, because byte[1] may lie past the end of the row.
    if (shift == 0)
        return byte[0];
    // For at = 11 the shift is 3: the low five bits of byte 1 move up and the top three bits of
    // byte 2 fill in below them. The final mask drops the three bits shifted out above.
    return ((unsigned(byte[0]) << shift) | (unsigned(byte[1]) >> (8 - shift))) & 0xFFu;
}

// The leftmost pixel is the highest bit: at = 10 reads byte 1 shifted right by 5.
unsigned FetchBit(const std::uint8_t* bits, long long at) {
    return (bits[at >> 3] >> (7 - (at & 7))) & 1u;
}

// The choice is made at compile time, so src is not touched unless the operand is Source and may
// otherwise be null.
template <MaskOperand op>
std::uint32_t Operand(const std::uint32_t* dst, const std::uint32_t* src, std::size_t i,
                      std::uint32_t value) {
    if constexpr (op == MaskOperand::Source)
        return src[i];
    else if constexpr (op == MaskOperand::Destination)
        return dst[i];
    else
        return value;
}

// Draws pixels [from, to). Both are indices into the whole row, so the mask bit is still first + i
// when this runs only the head or the tail of a vector row.
template <MaskOperand fore, MaskOperand back>
void PlainPixels(const MaskedRowOps& ops, std::uint32_t* dst, const std::uint32_t* src,
                 const std::uint8_t* bits, long long first, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        dst[i] = FetchBit(bits, first + (long long)i) ? Operand<fore>(dst, src, i, ops.fore_value)
                                                      : Operand<back>(dst, src, i, ops.back_value);
}

// A group of eight pixels whose bits all pick an operand that leaves dst as
// it is needs no store.
template <MaskOperand fore, MaskOperand back>
bool Unchanged(unsigned byte) {
    return (byte == 0xFF && fore == MaskOperand::Destination) ||
           (byte == 0 && back == MaskOperand::Destination);
}

// When this is false every pixel of a group is written without loading dst, which is what allows
// stores that bypass the cache.
constexpr bool ReadsDestination(MaskOperand fore, MaskOperand back) {
    return fore == MaskOperand::Destination || back == MaskOperand::Destination;
}

#ifdef MIRTEA_MASKED_X86
template <MaskOperand op>
__m128i Lanes(const std::uint32_t* dst, const std::uint32_t* src, std::size_t i, __m128i value) {
    if constexpr (op == MaskOperand::Source)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    else if constexpr (op == MaskOperand::Destination)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    else
        return value;
}

// Draws eight pixels per turn as two vectors of four. The group loop needs no alignment unless it
// streams.
template <MaskOperand fore, MaskOperand back>
__attribute__((target("sse2"))) void Sse2Row(const MaskedRowOps& ops, std::uint32_t* dst,
                                             const std::uint32_t* src, const std::uint8_t* bits,
                                             long long first, std::size_t n, bool stream) {
    constexpr bool streams = !ReadsDestination(fore, back);
    std::size_t i = 0;
    if (streams && stream) {
        // Streaming stores fault on an address that is not 16-byte aligned, so single pixels are
        // drawn up to the boundary. With dst ending in 0x4 the index is 1, and -1 & 3 gives 3
        // pixels, or 12 bytes, to reach it. A row shorter than that ends here.
        i = std::min(n, std::size_t(-(reinterpret_cast<std::uintptr_t>(dst) >> 2) & 3));
        PlainPixels<fore, back>(ops, dst, src, bits, first, 0, i);
    }
    // Each pixel's bit picks its lane: all ones for 1, else 0.
    const __m128i left = _mm_set_epi32(0x10, 0x20, 0x40, 0x80);
    const __m128i right = _mm_set_epi32(0x01, 0x02, 0x04, 0x08);
    const __m128i fore_value = _mm_set1_epi32(int(ops.fore_value));
    const __m128i back_value = _mm_set1_epi32(int(ops.back_value));
    // The bound keeps all eight bits inside the row, as FetchByte requires. Each turn moves dst by
    // 32 bytes, so the alignment reached above holds.
    for (; i + 8 <= n; i += 8) {
        const unsigned byte = FetchByte(bits, first + (long long)i);
        if (Unchanged<fore, back>(byte))
            continue;
        const __m128i b = _mm_set1_epi32(int(byte));
        // Comparing with the tested bit widens it to a full lane. For byte 0xA0 lanes 0 and 2 of
        // m0 become all ones and m1 stays zero.
        const __m128i m0 = _mm_cmpeq_epi32(_mm_and_si128(b, left), left);
        const __m128i m1 = _mm_cmpeq_epi32(_mm_and_si128(b, right), right);
        // SSE2 has no blend instruction, so fore is kept under the mask, back under its
        // complement, and the two are joined.
        const __m128i p0 = _mm_or_si128(_mm_and_si128(m0, Lanes<fore>(dst, src, i, fore_value)),
                                        _mm_andnot_si128(m0, Lanes<back>(dst, src, i, back_value)));
        const __m128i p1 =
            _mm_or_si128(_mm_and_si128(m1, Lanes<fore>(dst, src, i + 4, fore_value)),
                         _mm_andnot_si128(m1, Lanes<back>(dst, src, i + 4, back_value)));
        auto* at = reinterpret_cast<__m128i*>(dst + i);
        if (streams && stream) {
            _mm_stream_si128(at, p0);
            _mm_stream_si128(at + 1, p1);
        } else {
            _mm_storeu_si128(at, p0);
            _mm_storeu_si128(at + 1, p1);
        }
    }
    // Streaming stores are weakly ordered; the fence puts them ahead of any store that follows.
    if (streams && stream)
        _mm_sfence();
    // Fewer than eight pixels are left here, or none.
    PlainPixels<fore, back>(ops, dst, src, bits, first, i, n);
}

template <MaskOperand op>
__attribute__((target("avx2"))) __m256i Lanes256(const std::uint32_t* dst, const std::uint32_t* src,
                                                 std::size_t i, __m256i value) {
    if constexpr (op == MaskOperand::Source)
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    else if constexpr (op == MaskOperand::Destination)
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    else
        return value;
}

// The same steps as Sse2Row with all eight pixels in one vector, so one mask and one store serve
// each group.
template <MaskOperand fore, MaskOperand back>
__attribute__((target("avx2"))) void Avx2Row(const MaskedRowOps& ops, std::uint32_t* dst,
                                             const std::uint32_t* src, const std::uint8_t* bits,
                                             long long first, std::size_t n, bool stream) {
    constexpr bool streams = !ReadsDestination(fore, back);
    std::size_t i = 0;
    if (streams && stream) {
        // The boundary is now 32 bytes, or eight pixels: with dst ending in 0x14 the index is 5,
        // and -5 & 7 gives 3 pixels.
        i = std::min(n, std::size_t(-(reinterpret_cast<std::uintptr_t>(dst) >> 2) & 7));
        PlainPixels<fore, back>(ops, dst, src, bits, first, 0, i);
    }
    // Lane k tests bit 7 - k of the byte: the leftmost pixel is the highest bit.
    const __m256i select = _mm256_set_epi32(0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80);
    const __m256i fore_value = _mm256_set1_epi32(int(ops.fore_value));
    const __m256i back_value = _mm256_set1_epi32(int(ops.back_value));
    for (; i + 8 <= n; i += 8) {
        const unsigned byte = FetchByte(bits, first + (long long)i);
        if (Unchanged<fore, back>(byte))
            continue;
        const __m256i m =
            _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(int(byte)), select), select);
        // The blend takes its second argument where the mask is set, so back has to come first and
        // fore second.
        const __m256i p = _mm256_blendv_epi8(Lanes256<back>(dst, src, i, back_value),
                                             Lanes256<fore>(dst, src, i, fore_value), m);
        auto* at = reinterpret_cast<__m256i*>(dst + i);
        if (streams && stream)
            _mm256_stream_si256(at, p);
        else
            _mm256_storeu_si256(at, p);
    }
    if (streams && stream)
        _mm_sfence();
    PlainPixels<fore, back>(ops, dst, src, bits, first, i, n);
}
#endif

// Picks the loop for one operand pair. Two Destination operands would leave each pixel as it is,
// so that pair returns before any mask bit is read.
template <MaskOperand fore, MaskOperand back>
void Row(const MaskedRowOps& ops, std::uint32_t* dst, const std::uint32_t* src,
         const std::uint8_t* bits, long long first, std::size_t n, bool stream) {
    if constexpr (fore == MaskOperand::Destination && back == MaskOperand::Destination)
        return;
#ifdef MIRTEA_MASKED_X86
    switch (MaskedRowLevel()) {
        case SimdLevel::Avx2:
            return Avx2Row<fore, back>(ops, dst, src, bits, first, n, stream);
        case SimdLevel::Sse2:
            return Sse2Row<fore, back>(ops, dst, src, bits, first, n, stream);
        // Leaves the switch for the plain loop below, which is also the only path when not built
        // for x86.
        case SimdLevel::Plain:
            break;
    }
#endif
    (void)stream;
    PlainPixels<fore, back>(ops, dst, src, bits, first, 0, n);
}

// Second step of the dispatch: fore is already fixed, and back becomes a template argument here.
template <MaskOperand fore>
void RowWithFore(const MaskedRowOps& ops, std::uint32_t* dst, const std::uint32_t* src,
                 const std::uint8_t* bits, long long first, std::size_t n, bool stream) {
    switch (ops.back) {
        case MaskOperand::Source:
            return Row<fore, MaskOperand::Source>(ops, dst, src, bits, first, n, stream);
        case MaskOperand::Destination:
            return Row<fore, MaskOperand::Destination>(ops, dst, src, bits, first, n, stream);
        case MaskOperand::Constant:
            return Row<fore, MaskOperand::Constant>(ops, dst, src, bits, first, n, stream);
    }
}

}  // namespace

void MaskedColourRow(const MaskedRowOps& ops, std::uint32_t* dst, const std::uint32_t* src,
                     const std::uint8_t* bits, long long first, std::size_t n, bool stream) {
    switch (ops.fore) {
        case MaskOperand::Source:
            return RowWithFore<MaskOperand::Source>(ops, dst, src, bits, first, n, stream);
        case MaskOperand::Destination:
            return RowWithFore<MaskOperand::Destination>(ops, dst, src, bits, first, n, stream);
        case MaskOperand::Constant:
            return RowWithFore<MaskOperand::Constant>(ops, dst, src, bits, first, n, stream);
    }
}

SimdLevel MaskedRowLevel() {
    // The minimum works because the enumerators run from narrowest to widest. A limit of Avx2 on a
    // machine with only SSE2 still gives Sse2.
    return std::min(MachineLevel(), level_limit.load(std::memory_order_relaxed));
}

void LimitMaskedRowLevel(SimdLevel level) {
    // Relaxed order is enough, as no other data is published with the level. A row already running
    // keeps the level it has read.
    level_limit.store(level, std::memory_order_relaxed);
}

}  // namespace win16::gdi
