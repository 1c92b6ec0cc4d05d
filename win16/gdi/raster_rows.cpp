#include "win16/gdi/raster_rows.h"

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace win16::gdi {
namespace {

constexpr std::uint32_t kColourBits = 0x00FFFFFFu;

// Above this many bytes a fill bypasses the cache: the rows would not stay in
// it anyway, and reading them in first would double the memory traffic.
constexpr std::size_t kStreamingBytes = std::size_t{16} << 20;
constexpr std::size_t kStreamingCopyBytes = std::size_t{4} << 20;
// Shorter rows of a large fill stay in the cache: the fence after each
// would cost more than the stores save.
constexpr std::size_t kStreamingRowBytes = std::size_t{4} << 10;
// A copy's rows leave the fence to the end of their transfer, so rows this
// short already gain; shorter ones are mostly the partial lines at their ends.
constexpr std::size_t kStreamingCopyRowBytes = 512;
// Runs from this long take the string store.
constexpr std::size_t kStringStorePixels = 512;

// Whether a run of bytes, part of a transfer of whole_bytes, bypasses the
// cache. A transfer of rows apart reads and writes a little more than its
// bytes, so it streams only once both sides no longer fit.
bool Streams(std::size_t bytes, std::size_t whole_bytes, std::size_t threshold,
             std::size_t row_bytes = kStreamingRowBytes) {
    return bytes >= threshold || (bytes >= row_bytes && whole_bytes >= kStreamingBytes);
}

template <RowOp op, typename Word>
Word ApplyWord(Word s, Word d) {
    if constexpr (op == RowOp::Copy)
        return s;
    else if constexpr (op == RowOp::And)
        return s & d;
    else if constexpr (op == RowOp::Or)
        return s | d;
    else if constexpr (op == RowOp::Xor)
        return s ^ d;
    else
        return Word(~s);
}

template <RowOp op>
std::uint32_t ApplyColour(std::uint32_t s, std::uint32_t d) {
    return ApplyWord<op>(s, d) & kColourBits;
}

#ifdef __SSE2__
template <RowOp op>
__m128i ApplyVector(__m128i s, __m128i d) {
    if constexpr (op == RowOp::Copy)
        return s;
    else if constexpr (op == RowOp::And)
        return _mm_and_si128(s, d);
    else if constexpr (op == RowOp::Or)
        return _mm_or_si128(s, d);
    else if constexpr (op == RowOp::Xor)
        return _mm_xor_si128(s, d);
    else
        return _mm_andnot_si128(s, _mm_set1_epi32(int(kColourBits)));
}

__m128i Load(const std::uint32_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

void Store(std::uint32_t* at, __m128i value) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), value);
}

// Sixteen pixels to a 16-byte aligned dst, past the cache.
void StreamSixteen(std::uint32_t* dst, const std::uint32_t* src) {
    auto* at = reinterpret_cast<__m128i*>(dst);
    const __m128i a = Load(src);
    const __m128i b = Load(src + 4);
    const __m128i c = Load(src + 8);
    const __m128i d = Load(src + 12);
    _mm_stream_si128(at, a);
    _mm_stream_si128(at + 1, b);
    _mm_stream_si128(at + 2, c);
    _mm_stream_si128(at + 3, d);
}
#endif

// A large copy between separate buffers streams past the cache, which only
// one of the two would fit in anyway; it beats the library copy there. The
// lines the row only partly covers go through the cache: streamed, each would
// cost the memory a read of the whole line.
void CopyColour(std::uint32_t* dst, const std::uint32_t* src, std::size_t n,
                std::size_t whole_bytes) {
    const std::size_t bytes = n * sizeof *dst;
    const auto* to = reinterpret_cast<std::uint8_t*>(dst);
    const auto* from = reinterpret_cast<const std::uint8_t*>(src);
    const bool apart = to + bytes <= from || from + bytes <= to;
#ifdef __SSE2__
    if (apart && Streams(bytes, whole_bytes, kStreamingCopyBytes, kStreamingCopyRowBytes)) {
        std::size_t i = 0;
        for (; i < n && (reinterpret_cast<std::uintptr_t>(dst + i) & 63) != 0; ++i)
            dst[i] = src[i];
        for (; i + 16 <= n; i += 16) {
            StreamSixteen(dst + i, src + i);
        }
        // A row of a transfer leaves the fence to FinishRows.
        if (whole_bytes == 0)
            _mm_sfence();
        std::memcpy(dst + i, src + i, (n - i) * sizeof *dst);
        return;
    }
#endif
    (void)apart;
    std::memmove(dst, src, bytes);
}

template <RowOp op>
void CombineColour(std::uint32_t* dst, const std::uint32_t* src, std::size_t n) {
    std::size_t i = 0;
#ifdef __SSE2__
    for (; i + 8 <= n; i += 8) {
        Store(dst + i, ApplyVector<op>(Load(src + i), Load(dst + i)));
        Store(dst + i + 4, ApplyVector<op>(Load(src + i + 4), Load(dst + i + 4)));
    }
#endif
    for (; i < n; ++i)
        dst[i] = ApplyColour<op>(src[i], dst[i]);
}

// Eight bits of a monochrome row from bit `at` on; all eight lie in the row.
unsigned FetchByte(const std::uint8_t* bits, long long at) {
    const std::uint8_t* byte = bits + (at >> 3);
    const unsigned shift = unsigned(at & 7);
    if (shift == 0)
        return byte[0];
    return ((unsigned(byte[0]) << shift) | (unsigned(byte[1]) >> (8 - shift))) & 0xFFu;
}

unsigned FetchBit(const std::uint8_t* bits, long long at) {
    return (bits[at >> 3] >> (7 - (at & 7))) & 1u;
}

template <RowOp op>
void Expand(std::uint32_t* dst, const std::uint8_t* bits, long long first, std::size_t n,
            std::uint32_t zero, std::uint32_t one) {
    std::size_t i = 0;
#ifdef __SSE2__
    // Each pixel's bit picks its lane's mask: (bit set) ? all ones : 0.
    const __m128i left = _mm_set_epi32(0x10, 0x20, 0x40, 0x80);
    const __m128i right = _mm_set_epi32(0x01, 0x02, 0x04, 0x08);
    const __m128i zeros = _mm_set1_epi32(int(zero));
    const __m128i flips = _mm_set1_epi32(int(zero ^ one));
    for (; i + 8 <= n; i += 8) {
        const __m128i byte = _mm_set1_epi32(int(FetchByte(bits, first + (long long)i)));
        const __m128i s0 = _mm_xor_si128(
            zeros, _mm_and_si128(flips, _mm_cmpeq_epi32(_mm_and_si128(byte, left), left)));
        const __m128i s1 = _mm_xor_si128(
            zeros, _mm_and_si128(flips, _mm_cmpeq_epi32(_mm_and_si128(byte, right), right)));
        if constexpr (op == RowOp::Copy) {
            Store(dst + i, s0);
            Store(dst + i + 4, s1);
        } else {
            Store(dst + i, ApplyVector<op>(s0, Load(dst + i)));
            Store(dst + i + 4, ApplyVector<op>(s1, Load(dst + i + 4)));
        }
    }
#endif
    for (; i < n; ++i) {
        const std::uint32_t s = FetchBit(bits, first + (long long)i) ? one : zero;
        dst[i] = ApplyColour<op>(s, dst[i]);
    }
}

// Big-endian words keep the leftmost pixel in the highest bit, as rows do.
std::uint64_t LoadBig(const std::uint8_t* at, int count) {
    std::uint64_t word = 0;
    if (count == 8) {
        std::memcpy(&word, at, sizeof word);
        if constexpr (std::endian::native == std::endian::little)
            word = __builtin_bswap64(word);
        return word;
    }
    for (int k = 0; k < count; ++k)
        word |= std::uint64_t{at[k]} << (56 - 8 * k);
    return word;
}

void StoreBig(std::uint8_t* at, int count, std::uint64_t word) {
    if (count == 8) {
        if constexpr (std::endian::native == std::endian::little)
            word = __builtin_bswap64(word);
        std::memcpy(at, &word, sizeof word);
        return;
    }
    for (int k = 0; k < count; ++k)
        at[k] = std::uint8_t(word >> (56 - 8 * k));
}

// The 64 bits of a row of `bytes` bytes from bit `at` on, which may start
// before the row or run past its end; bits outside the row read as 0.
std::uint64_t Fetch64(const std::uint8_t* row, long long bytes, long long at) {
    const long long byte = at >> 3;
    const unsigned shift = unsigned(at & 7);
    std::uint64_t word = 0;
    unsigned next = 0;
    if (byte >= 0 && byte + 9 <= bytes) {
        word = LoadBig(row + byte, 8);
        next = row[byte + 8];
    } else {
        const auto in_row = [&](long long k) {
            return k >= 0 && k < bytes ? unsigned(row[k]) : 0u;
        };
        for (long long k = 0; k < 8; ++k)
            word = word << 8 | in_row(byte + k);
        next = in_row(byte + 8);
    }
    return shift == 0 ? word : (word << shift) | (next >> (8 - shift));
}

template <RowOp op>
void CombineMono(std::uint8_t* dst, long long dst_bytes, long long dx, const std::uint8_t* src,
                 long long src_bytes, long long sx, long long n, bool backward) {
    // Whole destination words, each masked to the bits it shares with the
    // range; a word's source bits are all read before it is written.
    const long long first_byte = dx >> 3;
    const long long chunks = (((dx + n - 1) >> 3) - first_byte) / 8 + 1;
    for (long long c = 0; c < chunks; ++c) {
        const long long byte = first_byte + 8 * (backward ? chunks - 1 - c : c);
        const long long base = byte * 8;
        const long long low = std::max(dx, base) - base;
        const long long high = std::min(dx + n, base + 64) - base;
        const std::uint64_t mask = high - low == 64
                                       ? ~std::uint64_t{0}
                                       : ((std::uint64_t{1} << (high - low)) - 1) << (64 - high);
        const int count = int(std::min<long long>(8, dst_bytes - byte));
        const std::uint64_t s = Fetch64(src, src_bytes, sx + (base - dx));
        const std::uint64_t d = LoadBig(dst + byte, count);
        StoreBig(dst + byte, count, (d & ~mask) | (ApplyWord<op>(s, d) & mask));
    }
}

}  // namespace

void CombineColourRow(RowOp op, std::uint32_t* dst, const std::uint32_t* src, std::size_t n,
                      std::size_t whole_bytes) {
    switch (op) {
        case RowOp::Copy:
            return CopyColour(dst, src, n, whole_bytes);
        case RowOp::And:
            return CombineColour<RowOp::And>(dst, src, n);
        case RowOp::Or:
            return CombineColour<RowOp::Or>(dst, src, n);
        case RowOp::Xor:
            return CombineColour<RowOp::Xor>(dst, src, n);
        case RowOp::NotCopy:
            return CombineColour<RowOp::NotCopy>(dst, src, n);
    }
}

void FinishRows() {
#ifdef __SSE2__
    _mm_sfence();
#endif
}

void ExpandMonoRow(RowOp op, std::uint32_t* dst, const std::uint8_t* bits, long long first,
                   std::size_t n, std::uint32_t zero, std::uint32_t one) {
    switch (op) {
        case RowOp::Copy:
            return Expand<RowOp::Copy>(dst, bits, first, n, zero, one);
        case RowOp::And:
            return Expand<RowOp::And>(dst, bits, first, n, zero, one);
        case RowOp::Or:
            return Expand<RowOp::Or>(dst, bits, first, n, zero, one);
        case RowOp::Xor:
            return Expand<RowOp::Xor>(dst, bits, first, n, zero, one);
        case RowOp::NotCopy:
            return Expand<RowOp::NotCopy>(dst, bits, first, n, zero, one);
    }
}

void CombineMonoRow(RowOp op, std::uint8_t* dst, long long dst_bytes, long long dx,
                    const std::uint8_t* src, long long src_bytes, long long sx, long long n,
                    bool backward) {
    if (n <= 0)
        return;
    switch (op) {
        case RowOp::Copy:
            return CombineMono<RowOp::Copy>(dst, dst_bytes, dx, src, src_bytes, sx, n, backward);
        case RowOp::And:
            return CombineMono<RowOp::And>(dst, dst_bytes, dx, src, src_bytes, sx, n, backward);
        case RowOp::Or:
            return CombineMono<RowOp::Or>(dst, dst_bytes, dx, src, src_bytes, sx, n, backward);
        case RowOp::Xor:
            return CombineMono<RowOp::Xor>(dst, dst_bytes, dx, src, src_bytes, sx, n, backward);
        case RowOp::NotCopy:
            return CombineMono<RowOp::NotCopy>(dst, dst_bytes, dx, src, src_bytes, sx, n, backward);
    }
}

void ReduceColourRow(std::uint8_t* bits, const std::uint32_t* src, std::size_t n,
                     std::uint32_t background) {
    for (std::size_t byte = 0; byte * 8 < n; ++byte) {
        const std::size_t count = std::min<std::size_t>(8, n - byte * 8);
        unsigned value = 0;
        for (std::size_t k = 0; k < count; ++k)
            value |= unsigned((src[byte * 8 + k] & kColourBits) == background) << (7 - k);
        bits[byte] = std::uint8_t(value);
    }
}

void FillColourRow(std::uint32_t* dst, std::size_t n, std::uint32_t value,
                   std::size_t whole_bytes) {
    const bool streams = Streams(n * sizeof *dst, whole_bytes, kStreamingBytes);
    // Black is one repeated byte, which the library fill writes fastest.
    if (value == 0 && !streams) {
        std::memset(dst, 0, n * sizeof *dst);
        return;
    }
    std::size_t i = 0;
#if defined(__x86_64__)
    // The processor's string store fills large runs in the cache faster
    // than vector stores do, as the library fill uses it.
    if (!streams && n >= kStringStorePixels) {
        if ((reinterpret_cast<std::uintptr_t>(dst) & 7) != 0)
            dst[i++] = value;
        std::uint64_t* at = reinterpret_cast<std::uint64_t*>(dst + i);
        std::size_t words = (n - i) / 2;
        const std::uint64_t pair = std::uint64_t{value} << 32 | value;
        asm volatile("rep stosq" : "+D"(at), "+c"(words) : "a"(pair) : "memory");
        i += (n - i) / 2 * 2;
    }
#endif
#ifdef __SSE2__
    while (i < n && (reinterpret_cast<std::uintptr_t>(dst + i) & 15) != 0)
        dst[i++] = value;
    const __m128i values = _mm_set1_epi32(int(value));
    if (streams) {
        for (; i + 16 <= n; i += 16) {
            auto* at = reinterpret_cast<__m128i*>(dst + i);
            _mm_stream_si128(at, values);
            _mm_stream_si128(at + 1, values);
            _mm_stream_si128(at + 2, values);
            _mm_stream_si128(at + 3, values);
        }
        _mm_sfence();
    }
    for (; i + 16 <= n; i += 16) {
        auto* at = reinterpret_cast<__m128i*>(dst + i);
        _mm_store_si128(at, values);
        _mm_store_si128(at + 1, values);
        _mm_store_si128(at + 2, values);
        _mm_store_si128(at + 3, values);
    }
    for (; i + 4 <= n; i += 4)
        _mm_store_si128(reinterpret_cast<__m128i*>(dst + i), values);
#endif
    std::fill(dst + i, dst + n, value);
}

void StreamColourRow(std::uint32_t* dst, const std::uint32_t* src, std::size_t n) {
    std::size_t i = 0;
#ifdef __SSE2__
    for (; i < n && (reinterpret_cast<std::uintptr_t>(dst + i) & 15) != 0; ++i)
        _mm_stream_si32(reinterpret_cast<int*>(dst + i), int(src[i]));
    for (; i + 16 <= n; i += 16) {
        StreamSixteen(dst + i, src + i);
    }
    for (; i + 4 <= n; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), Load(src + i));
    for (; i < n; ++i)
        _mm_stream_si32(reinterpret_cast<int*>(dst + i), int(src[i]));
#endif
    std::copy(src + i, src + n, dst + i);
}

void StreamFillRow(std::uint32_t* dst, std::size_t n, std::uint32_t value) {
    std::size_t i = 0;
#ifdef __SSE2__
    for (; i < n && (reinterpret_cast<std::uintptr_t>(dst + i) & 15) != 0; ++i)
        _mm_stream_si32(reinterpret_cast<int*>(dst + i), int(value));
    const __m128i values = _mm_set1_epi32(int(value));
    for (; i + 4 <= n; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), values);
    for (; i < n; ++i)
        _mm_stream_si32(reinterpret_cast<int*>(dst + i), int(value));
#endif
    std::fill(dst + i, dst + n, value);
}

void FillColourPatternRow(std::uint32_t* dst, std::size_t n, const std::uint32_t pattern[8],
                          unsigned phase) {
    std::uint32_t run[8];
    for (unsigned k = 0; k < 8; ++k)
        run[k] = pattern[(phase + k) & 7];
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i first = Load(run);
    const __m128i second = Load(run + 4);
    for (; i + 8 <= n; i += 8) {
        Store(dst + i, first);
        Store(dst + i + 4, second);
    }
#endif
    for (; i < n; ++i)
        dst[i] = run[i & 7];
}

void FillMonoRow(std::uint8_t* row, long long x0, long long x1, std::uint8_t pattern) {
    if (x0 >= x1)
        return;
    const long long first = x0 >> 3;
    const long long last = (x1 - 1) >> 3;
    const unsigned head = 0xFFu >> (x0 & 7);
    const unsigned tail = (0xFFu << (7 - ((x1 - 1) & 7))) & 0xFFu;
    const auto blend = [&](long long at, unsigned mask) {
        row[at] = std::uint8_t((row[at] & ~mask) | (pattern & mask));
    };
    if (first == last) {
        blend(first, head & tail);
        return;
    }
    blend(first, head);
    std::memset(row + first + 1, pattern, std::size_t(last - first - 1));
    blend(last, tail);
}

}  // namespace win16::gdi
