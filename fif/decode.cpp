#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <optional>
#include <type_traits>

#include "fif/colour.h"
#include "fif/container.h"
#include "fif/crc32.h"
#include "fif/fif.h"
#include "fif/parallel.h"
#include "fif/plane_syntax.h"
#include "fif/render.h"

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace fif {
namespace {

inline std::uint32_t Channel(float v) {
    return static_cast<std::uint32_t>(static_cast<int>(std::min(std::max(v, 0.0f), 255.0f) + 0.5f));
}

inline std::uint32_t Pack(float l, float u, float v) {
    return Channel(l + kRedFromCr * v) | Channel(l - kGreenFromCb * u - kGreenFromCr * v) << 8 |
           Channel(l + kBlueFromCb * u) << 16;
}

// The two forms a decode stores a pixel in: three bytes R, G, B, or one word
// 0xFFRRGGBB. A row of either is a Pixel* stepped by kStep per pixel.
template <class Pixel>
inline constexpr std::size_t kStep = std::is_same_v<Pixel, std::uint8_t> ? 3 : 1;

// A pixel packed as 0x00BBGGRR.
inline void StorePixel(std::uint32_t bgr, std::uint8_t* out) {
    out[0] = static_cast<std::uint8_t>(bgr);
    out[1] = static_cast<std::uint8_t>(bgr >> 8);
    out[2] = static_cast<std::uint8_t>(bgr >> 16);
}
inline void StorePixel(std::uint32_t bgr, std::uint32_t* out) {
    *out = 0xFF000000u | (bgr & 0xFFu) << 16 | (bgr & 0xFF00u) | (bgr >> 16 & 0xFFu);
}

// Chroma at output sample x of a row, less 128, from the row at half density:
// output sample x sits at x / 2 - 1/4 in the row, so even ones blend 1/4 of
// the sample before with 3/4 of theirs, odd ones 3/4 of theirs with 1/4 of
// the next; past the row's end the last value repeats. The row's n samples
// are at ext[1] to ext[n], with ext[0] and ext[n + 1] copies of its ends.
inline float Doubled(const float* ext, std::size_t n, std::size_t x) {
    const std::size_t c = std::min(x / 2, n - 1);
    if (x < 2 * n && x % 2 == 0) {
        return 0.25f * ext[c] + 0.75f * ext[c + 1] - 128.0f;
    }
    return 0.75f * ext[c + 1] + 0.25f * ext[c + 2] - 128.0f;
}

#ifdef __SSE2__
// Channel for four values, then for the next four, as 16-bit lanes. Adding
// the half before clamping gives the same integers as Channel: values below
// zero truncate to zero or less, values above 255 to 255 or more, and the
// packing saturates both to the ends.
inline __m128i Channels8(__m128 a, __m128 b) {
    const __m128 half = _mm_set1_ps(0.5f);
    return _mm_packs_epi32(_mm_cvttps_epi32(_mm_add_ps(a, half)),
                           _mm_cvttps_epi32(_mm_add_ps(b, half)));
}

inline __m128 Red(__m128 l, __m128 v) {
    return _mm_add_ps(l, _mm_mul_ps(_mm_set1_ps(kRedFromCr), v));
}
inline __m128 Green(__m128 l, __m128 u, __m128 v) {
    return _mm_sub_ps(_mm_sub_ps(l, _mm_mul_ps(_mm_set1_ps(kGreenFromCb), u)),
                      _mm_mul_ps(_mm_set1_ps(kGreenFromCr), v));
}
inline __m128 Blue(__m128 l, __m128 u) {
    return _mm_add_ps(l, _mm_mul_ps(_mm_set1_ps(kBlueFromCb), u));
}

// Four pixels as 32-bit words 0x00BBGGRR stored as 24-bit ones; writes two
// bytes past the twelve, which the caller's next pixel must overwrite.
inline void Store4(__m128i words, std::uint8_t* out) {
    // Two pixels' six bytes in each 64-bit half.
    const __m128i pairs =
        _mm_or_si128(_mm_and_si128(words, _mm_set1_epi64x(0xFFFFFF)),
                     _mm_and_si128(_mm_srli_epi64(words, 8), _mm_set1_epi64x(0xFFFFFF000000)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), pairs);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 6), _mm_unpackhi_epi64(pairs, pairs));
}

// Eight pixels at out from their channels as 16-bit lanes.
inline void StoreRgb8(__m128i r, __m128i g, __m128i b, std::uint8_t* out) {
    const __m128i rg = _mm_packus_epi16(r, g);  // r0..r7 then g0..g7.
    const __m128i bz = _mm_packus_epi16(b, _mm_setzero_si128());
    const __m128i pairs = _mm_unpacklo_epi8(rg, _mm_unpackhi_epi64(rg, rg));
    const __m128i blues = _mm_unpacklo_epi8(bz, _mm_setzero_si128());
    Store4(_mm_unpacklo_epi16(pairs, blues), out);
    Store4(_mm_unpackhi_epi16(pairs, blues), out + 12);
}
inline void StoreRgb8(__m128i r, __m128i g, __m128i b, std::uint32_t* out) {
    // b0 g0 b1 g1 ... and r0 FF r1 FF ...: interleaved, the bytes of each word.
    const __m128i bg = _mm_unpacklo_epi8(_mm_packus_epi16(b, b), _mm_packus_epi16(g, g));
    const __m128i ra = _mm_unpacklo_epi8(_mm_packus_epi16(r, r), _mm_set1_epi8(-1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(bg, ra));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(bg, ra));
}

// Eight pixels at out from luma and chroma less 128, four and four, with the
// arithmetic, rounding and clamping of Pack.
template <class Pixel>
inline void WriteRgb8(__m128 l0, __m128 l1, __m128 u0, __m128 u1, __m128 v0, __m128 v1,
                      Pixel* out) {
    StoreRgb8(Channels8(Red(l0, v0), Red(l1, v1)), Channels8(Green(l0, u0, v0), Green(l1, u1, v1)),
              Channels8(Blue(l0, u0), Blue(l1, u1)), out);
}

// The even and odd output samples of ext[c + 1] to ext[c + 4], in order.
inline void Double4(const float* ext, std::size_t c, __m128& first, __m128& second) {
    const __m128 b = _mm_mul_ps(_mm_set1_ps(0.75f), _mm_loadu_ps(ext + c + 1));
    const __m128 quarter = _mm_set1_ps(0.25f);
    const __m128 centre = _mm_set1_ps(128.0f);
    const __m128 even =
        _mm_sub_ps(_mm_add_ps(_mm_mul_ps(quarter, _mm_loadu_ps(ext + c)), b), centre);
    const __m128 odd =
        _mm_sub_ps(_mm_add_ps(b, _mm_mul_ps(quarter, _mm_loadu_ps(ext + c + 2))), centre);
    first = _mm_unpacklo_ps(even, odd);
    second = _mm_unpackhi_ps(even, odd);
}

// Pixels an eight-pixel store writes into past its own, which the next ones
// must overwrite.
template <class Pixel>
inline constexpr std::size_t kSpill8 = kStep<Pixel> == 3 ? 1 : 0;
#endif

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define FIF_WIDE_RGB 1
#define FIF_WIDE __attribute__((target("avx2")))
#define FIF_WIDE_INLINE __attribute__((target("avx2"), always_inline)) inline

// Chroma samples c + 1 to c + 8 of ext doubled: output samples 2c to 2c + 7,
// then 2c + 8 to 2c + 15.
FIF_WIDE_INLINE void Double8(const float* ext, std::size_t c, __m256& first, __m256& second) {
    const __m256 quarter = _mm256_set1_ps(0.25f);
    const __m256 centre = _mm256_set1_ps(128.0f);
    const __m256 b = _mm256_mul_ps(_mm256_set1_ps(0.75f), _mm256_loadu_ps(ext + c + 1));
    const __m256 even =
        _mm256_sub_ps(_mm256_add_ps(_mm256_mul_ps(quarter, _mm256_loadu_ps(ext + c)), b), centre);
    const __m256 odd = _mm256_sub_ps(
        _mm256_add_ps(b, _mm256_mul_ps(quarter, _mm256_loadu_ps(ext + c + 2))), centre);
    const __m256 lo = _mm256_unpacklo_ps(even, odd);
    const __m256 hi = _mm256_unpackhi_ps(even, odd);
    first = _mm256_permute2f128_ps(lo, hi, 0x20);
    second = _mm256_permute2f128_ps(lo, hi, 0x31);
}

// The truncated values of v plus a half, to be saturated to bytes; see
// Channels8.
FIF_WIDE_INLINE __m256i Rounded(__m256 v) {
    return _mm256_cvttps_epi32(_mm256_add_ps(v, _mm256_set1_ps(0.5f)));
}

// Channel for sixteen values, eight and eight, as 16-bit lanes in order.
FIF_WIDE_INLINE __m256i Channels16(__m256 a, __m256 b) {
    const __m256i packed = _mm256_packs_epi32(Rounded(a), Rounded(b));
    // The packing works within 128-bit halves.
    return _mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0));
}

FIF_WIDE_INLINE __m256 RedWide(__m256 y, __m256 v) {
    return _mm256_add_ps(y, _mm256_mul_ps(_mm256_set1_ps(kRedFromCr), v));
}
FIF_WIDE_INLINE __m256 GreenWide(__m256 y, __m256 u, __m256 v) {
    return _mm256_sub_ps(_mm256_sub_ps(y, _mm256_mul_ps(_mm256_set1_ps(kGreenFromCb), u)),
                         _mm256_mul_ps(_mm256_set1_ps(kGreenFromCr), v));
}
FIF_WIDE_INLINE __m256 BlueWide(__m256 y, __m256 u) {
    return _mm256_add_ps(y, _mm256_mul_ps(_mm256_set1_ps(kBlueFromCb), u));
}

// Sixteen pixels of RGB bytes at out from luma and chroma less 128, eight
// and eight, with the arithmetic, rounding and clamping of Pack. Writes four
// bytes past the 48, which the caller's next pixels must overwrite.
FIF_WIDE_INLINE void WriteRgb16(__m256 y0, __m256 y1, __m256 u0, __m256 u1, __m256 v0, __m256 v1,
                                std::uint8_t* out) {
    const __m256i r = Channels16(RedWide(y0, v0), RedWide(y1, v1));
    const __m256i g = Channels16(GreenWide(y0, u0, v0), GreenWide(y1, u1, v1));
    const __m256i b = Channels16(BlueWide(y0, u0), BlueWide(y1, u1));
    // Each half: r then g of its eight pixels, b and zeros.
    const __m256i rg = _mm256_packus_epi16(r, g);
    const __m256i bz = _mm256_packus_epi16(b, _mm256_setzero_si256());
    const __m256i pairs = _mm256_unpacklo_epi8(rg, _mm256_unpackhi_epi64(rg, rg));
    const __m256i blues = _mm256_unpacklo_epi8(bz, _mm256_setzero_si256());
    // Pixels 0-3 and 8-11, then 4-7 and 12-15, as 0x00BBGGRR words.
    const __m256i first = _mm256_unpacklo_epi16(pairs, blues);
    const __m256i second = _mm256_unpackhi_epi16(pairs, blues);
    const __m256i squeeze =
        _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6,
                         8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i a = _mm256_shuffle_epi8(first, squeeze);
    const __m256i c = _mm256_shuffle_epi8(second, squeeze);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(a));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm256_castsi256_si128(c));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 24), _mm256_extracti128_si256(a, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 36), _mm256_extracti128_si256(c, 1));
}

// Eight pixels as 0xFFRRGGBB words. The packs saturate as Channels16's do;
// each half then holds four pixels' b, r, g and opaque bytes, gathered into
// their words by one shuffle, the pixels in order.
FIF_WIDE_INLINE __m256i Words8(__m256 y, __m256 u, __m256 v) {
    const __m256i br = _mm256_packs_epi32(Rounded(BlueWide(y, u)), Rounded(RedWide(y, v)));
    const __m256i ga = _mm256_packs_epi32(Rounded(GreenWide(y, u, v)), _mm256_set1_epi32(255));
    const __m256i gather = _mm256_setr_epi8(0, 8, 4, 12, 1, 9, 5, 13, 2, 10, 6, 14, 3, 11, 7, 15, 0,
                                            8, 4, 12, 1, 9, 5, 13, 2, 10, 6, 14, 3, 11, 7, 15);
    return _mm256_shuffle_epi8(_mm256_packus_epi16(br, ga), gather);
}

FIF_WIDE_INLINE void WriteRgb16(__m256 y0, __m256 y1, __m256 u0, __m256 u1, __m256 v0, __m256 v1,
                                std::uint32_t* out) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), Words8(y0, u0, v0));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8), Words8(y1, u1, v1));
}

template <class Pixel>
inline constexpr std::size_t kSpill16 = kStep<Pixel> == 3 ? 2 : 0;

// Sixteen pixels a step where the processor has 256-bit lanes: the same
// operations on each value as the narrow loop, so the same channels. Gives
// the pixels done.
template <class Pixel>
FIF_WIDE std::size_t WriteRgbRowWide(const float* l, const float* cb, const float* cr,
                                     std::size_t n, Pixel* out, std::uint32_t width) {
    std::size_t x = 0;
    for (std::size_t c = 0; c + 8 <= n && 2 * c + 16 + kSpill16<Pixel> <= width; c += 8, x += 16) {
        __m256 u0, u1, v0, v1;
        Double8(cb, c, u0, u1);
        Double8(cr, c, v0, v1);
        WriteRgb16(_mm256_loadu_ps(l + x), _mm256_loadu_ps(l + x + 8), u0, u1, v0, v1,
                   out + kStep<Pixel> * x);
    }
    return x;
}
#endif

// A row of pixels from luma and the two chroma rows at half density (as
// Doubled takes them), doubling the chroma on the way, eight or sixteen
// pixels at a time where the processor can; the channels are the same either
// way.
template <class Pixel>
void WriteRgbRow(const float* l, const float* cb, const float* cr, std::size_t n, Pixel* out,
                 std::uint32_t width) {
    std::size_t x = 0;
#ifdef FIF_WIDE_RGB
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) {
        x = WriteRgbRowWide(l, cb, cr, n, out, width);
    }
#endif
#ifdef __SSE2__
    for (std::size_t c = x / 2; c + 4 <= n && 2 * c + 8 + kSpill8<Pixel> <= width; c += 4, x += 8) {
        __m128 u0, u1, v0, v1;
        Double4(cb, c, u0, u1);
        Double4(cr, c, v0, v1);
        WriteRgb8(_mm_loadu_ps(l + x), _mm_loadu_ps(l + x + 4), u0, u1, v0, v1,
                  out + kStep<Pixel> * x);
    }
#endif
    for (; x < width; ++x) {
        StorePixel(Pack(l[x], Doubled(cb, n, x), Doubled(cr, n, x)), out + kStep<Pixel> * x);
    }
}

// a + w (b - a) of two rows, for the rows of both chroma planes.
void BlendRowsNarrow(const float* cb0, const float* cb1, const float* cr0, const float* cr1,
                     float w, std::size_t n, float* cb, float* cr) {
    for (std::size_t x = 0; x < n; ++x) {
        cb[x] = cb0[x] + w * (cb1[x] - cb0[x]);
        cr[x] = cr0[x] + w * (cr1[x] - cr0[x]);
    }
}

#ifdef FIF_WIDE_RGB
FIF_WIDE_INLINE __m256 Blend8(const float* a, const float* b, __m256 w) {
    const __m256 va = _mm256_loadu_ps(a);
    return _mm256_add_ps(va, _mm256_mul_ps(w, _mm256_sub_ps(_mm256_loadu_ps(b), va)));
}

// BlendRowsNarrow eight samples a step, with the same operations on each.
FIF_WIDE void BlendRowsWide(const float* cb0, const float* cb1, const float* cr0, const float* cr1,
                            float w, std::size_t n, float* cb, float* cr) {
    const __m256 vw = _mm256_set1_ps(w);
    std::size_t x = 0;
    for (; x + 8 <= n; x += 8) {
        _mm256_storeu_ps(cb + x, Blend8(cb0 + x, cb1 + x, vw));
        _mm256_storeu_ps(cr + x, Blend8(cr0 + x, cr1 + x, vw));
    }
    BlendRowsNarrow(cb0 + x, cb1 + x, cr0 + x, cr1 + x, w, n - x, cb + x, cr + x);
}
#endif

void BlendRows(const float* cb0, const float* cb1, const float* cr0, const float* cr1, float w,
               std::size_t n, float* cb, float* cr) {
#ifdef FIF_WIDE_RGB
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) {
        BlendRowsWide(cb0, cb1, cr0, cr1, w, n, cb, cr);
        return;
    }
#endif
    BlendRowsNarrow(cb0, cb1, cr0, cr1, w, n, cb, cr);
}

// Chroma rasters are drawn at half the output's density; each output row
// blends two raster rows, then two columns.
class RgbRows {
public:
    RgbRows(std::uint32_t chroma_width, std::uint32_t chroma_height, std::uint32_t width)
        : chroma_width_(chroma_width),
          chroma_height_(chroma_height),
          width_(width),
          taps_(MakeTaps(chroma_height, 2 * chroma_height)) {}

    // The two chroma rows output row y blends, with the weight of the second.
    struct Tap {
        std::uint32_t first, second;
        float weight;
    };
    Tap TapOf(std::uint32_t y) const {
        const std::uint32_t ry = std::min(y, 2 * chroma_height_ - 1);
        return {taps_.first[ry], taps_.second[ry], taps_.weight[ry]};
    }

    // Per thread: the rows a conversion works in.
    struct Scratch {
        std::vector<float> cb_row, cr_row;
    };
    Scratch MakeScratch() const {
        return {std::vector<float>(chroma_width_ + 2), std::vector<float>(chroma_width_ + 2)};
    }

    // cb0, cb1, cr0 and cr1 are the rows tap names.
    template <class Pixel>
    void Row(const Tap& tap, const float* luma, const float* cb0, const float* cb1,
             const float* cr0, const float* cr1, Pixel* out, Scratch& b) const {
        const float wy = tap.weight;
        const std::uint32_t n = chroma_width_;
        float* cb_mid = b.cb_row.data() + 1;
        float* cr_mid = b.cr_row.data() + 1;
        BlendRows(cb0, cb1, cr0, cr1, wy, n, cb_mid, cr_mid);
        b.cb_row.front() = cb_mid[0];
        b.cb_row.back() = cb_mid[n - 1];
        b.cr_row.front() = cr_mid[0];
        b.cr_row.back() = cr_mid[n - 1];
        WriteRgbRow(luma, b.cb_row.data(), b.cr_row.data(), n, out, width_);
    }

private:
    std::uint32_t chroma_width_;
    std::uint32_t chroma_height_;
    std::uint32_t width_;
    LinearTaps taps_;
};

void GreyRow(const float* luma, std::uint8_t* out, std::uint32_t width) {
    for (std::uint32_t x = 0; x < width; ++x, out += 3) {
        out[0] = out[1] = out[2] = ToByte(luma[x]);
    }
}
void GreyRow(const float* luma, std::uint32_t* out, std::uint32_t width) {
    for (std::uint32_t x = 0; x < width; ++x) {
        out[x] = 0xFF000000u | 0x010101u * ToByte(luma[x]);
    }
}

// Where a decode's rows go: packed RGB bytes in a DecodeResult, allocated
// once the picture is known to be drawable.
class ByteRows {
public:
    using Pixel = std::uint8_t;
    static constexpr bool kOwnSizeAllowed = true;

    explicit ByteRows(DecodeResult& result) : result_(result) {}
    void Allocate(std::uint32_t width, std::uint32_t height) {
        width_ = width;
        result_.rgb.resize(std::size_t{width} * height * 3);
    }
    Pixel* Row(std::uint32_t y) const { return &result_.rgb[std::size_t{y} * width_ * 3]; }
    void Discard() { result_.rgb.clear(); }

private:
    DecodeResult& result_;
    std::uint32_t width_ = 0;
};

// Or 0xFFRRGGBB words in rows the caller holds.
class WordRows {
public:
    using Pixel = std::uint32_t;
    static constexpr bool kOwnSizeAllowed = false;

    WordRows(std::uint32_t* rows, std::size_t stride) : rows_(rows), stride_(stride) {}
    void Allocate(std::uint32_t, std::uint32_t) {}
    Pixel* Row(std::uint32_t y) const { return rows_ + std::size_t{y} * stride_; }
    void Discard() {}

private:
    std::uint32_t* rows_;
    std::size_t stride_;
};

// A file's maps, read and checked, and the scale they are drawn at.
struct Maps {
    Header header;
    std::array<PlaneLayout, 3> layouts;
    std::array<std::vector<RangeCode>, 3> codes;
    Scale scale;
};

Error CheckedPayload(std::span<const std::uint8_t> bytes, Header& header,
                     std::span<const std::uint8_t>& payload) {
    std::size_t header_bytes = 0;
    if (const Error e = ParseHeader(bytes, header, header_bytes); e != Error::kNone) {
        return e;
    }
    if (bytes.size() - header_bytes < std::size_t{header.payload_bytes} + 4) {
        return Error::kTruncated;
    }
    payload = bytes.subspan(header_bytes, header.payload_bytes);
    const auto stored = bytes.subspan(header_bytes + header.payload_bytes, 4);
    const std::uint32_t crc =
        stored[0] | (stored[1] << 8) | (stored[2] << 16) | (std::uint32_t{stored[3]} << 24);
    return Crc32(payload) == crc ? Error::kNone : Error::kPayloadChecksum;
}

bool WithinCaps(std::uint64_t width, std::uint64_t height) {
    return width != 0 && height != 0 && width <= kMaxDimension && height <= kMaxDimension &&
           width * height <= kMaxPixels;
}

// Everything a decode checks before it draws; own_size lets 0 x 0 stand for
// the picture's size. May throw std::bad_alloc.
Error ReadMaps(std::span<const std::uint8_t> bytes, std::uint32_t& out_width,
               std::uint32_t& out_height, bool own_size, const RenderControl& control, Maps& maps) {
    Header& header = maps.header;
    std::span<const std::uint8_t> payload;
    if (const Error e = CheckedPayload(bytes, header, payload); e != Error::kNone) {
        return e;
    }
    if (own_size && out_width == 0 && out_height == 0) {
        out_width = header.width;
        out_height = header.height;
    }
    if (!WithinCaps(out_width, out_height)) {
        return Error::kBadOutputSize;
    }
    RangeDecoder coder(payload);
    for (int p = 0; p < header.planes; ++p) {
        const std::uint32_t w = p == 0 ? header.width : (header.width + 1) / 2;
        const std::uint32_t h = p == 0 ? header.height : (header.height + 1) / 2;
        maps.layouts[p] = MakeLayout(w, h, header.plane[p]);
        if (!ReadPlane(coder, maps.layouts[p], maps.codes[p])) {
            return Error::kCorruptPayload;
        }
        if (control.Cancelled()) {
            return Error::kCancelled;
        }
    }
    // Every plane is drawn at the luma's scale; chroma covers twice the
    // area per sample. The padding drawn must stay within the caps too.
    maps.scale = Scale{out_width, header.width, out_height, header.height};
    for (int p = 0; p < header.planes; ++p) {
        if (std::uint64_t{maps.scale.MapX(maps.layouts[p].padded_width)} *
                maps.scale.MapY(maps.layouts[p].padded_height) >
            kMaxPixels) {
            return Error::kBadOutputSize;
        }
    }
    return Error::kNone;
}

// The chroma planes a decode blends from: drawn whole on several threads, or
// band by band on one (see DrawPicture).
struct Chroma {
    std::array<Raster, 3> rasters;
    std::optional<PlaneBands> cb_bands;
    std::optional<PlaneBands> cr_bands;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

Error StartChroma(const Maps& maps, bool banded, const RenderControl& control, Chroma& chroma) {
    std::uint32_t cr_width = 0;
    std::uint32_t cr_height = 0;
    if (banded) {
        chroma.cb_bands.emplace(maps.layouts[1], maps.codes[1], maps.scale,
                                maps.header.plane[1].deblock, control);
        chroma.cr_bands.emplace(maps.layouts[2], maps.codes[2], maps.scale,
                                maps.header.plane[2].deblock, control);
        if (chroma.cb_bands->Start() && chroma.cr_bands->Start()) {
            chroma.width = chroma.cb_bands->width();
            chroma.height = chroma.cb_bands->height();
            cr_width = chroma.cr_bands->width();
            cr_height = chroma.cr_bands->height();
        }
    } else {
        RenderScratch scratch;
        for (int p = 2; p >= 1 && !control.Cancelled(); --p) {
            chroma.rasters[p] =
                RenderPlane(maps.layouts[p], maps.codes[p], maps.scale, scratch, control);
            DeblockPlane(chroma.rasters[p], maps.codes[p], maps.scale,
                         maps.header.plane[p].deblock);
        }
        chroma.width = chroma.rasters[1].width;
        chroma.height = chroma.rasters[1].height;
        cr_width = chroma.rasters[2].width;
        cr_height = chroma.rasters[2].height;
    }
    if (control.Cancelled()) {
        return Error::kCancelled;
    }
    if (chroma.width == 0 || chroma.height == 0) {
        return Error::kBadOutputSize;
    }
    if (chroma.width != cr_width || chroma.height != cr_height) {
        return Error::kBadHeader;
    }
    return Error::kNone;
}

// Draws the luma and converts it, with the chroma, into out's rows. May
// throw std::bad_alloc.
template <class Out>
Error DrawPicture(const Maps& maps, std::uint32_t out_width, std::uint32_t out_height,
                  const RenderControl& control, Out& out) {
    const bool colour = maps.header.planes == 3;
    // On one thread each plane is drawn band by band, and the bands go
    // straight from their drawing to the output while they are in the
    // cache: no plane exists whole. On more, the planes are drawn whole,
    // each step shared among the threads.
    const bool banded = control.threads == 1;
    Chroma chroma;
    if (colour) {
        if (const Error e = StartChroma(maps, banded, control, chroma); e != Error::kNone) {
            return e;
        }
    }
    // Each raster covers at least the output: the padding only adds.
    out.Allocate(out_width, out_height);
    const std::optional<RgbRows> rgb =
        colour ? std::optional<RgbRows>(std::in_place, chroma.width, chroma.height, out_width)
               : std::nullopt;
    bool drawn = false;
    std::uint32_t luma_height = 0;
    if (banded) {
        std::optional<RgbRows::Scratch> rows;
        if (colour) {
            rows = rgb->MakeScratch();
        }
        PlaneBands* cb = colour ? &*chroma.cb_bands : nullptr;
        PlaneBands* cr = colour ? &*chroma.cr_bands : nullptr;
        drawn = RenderPlaneRows(
            maps.layouts[0], maps.codes[0], maps.scale, maps.header.plane[0].deblock, control,
            [&](std::uint32_t y, std::uint32_t count, const float* luma, std::uint32_t width) {
                if (width < out_width) {
                    return;
                }
                luma_height = y + count;
                for (std::uint32_t k = 0; k < count && y + k < out_height; ++k) {
                    const float* row = luma + std::size_t{k} * width;
                    if (!colour) {
                        GreyRow(row, out.Row(y + k), out_width);
                        continue;
                    }
                    const RgbRows::Tap tap = rgb->TapOf(y + k);
                    // Cancelled: the luma stops at its next band.
                    if (!cb->Need(tap.first, tap.second + 1) ||
                        !cr->Need(tap.first, tap.second + 1)) {
                        return;
                    }
                    rgb->Row(tap, row, cb->Row(tap.first), cb->Row(tap.second), cr->Row(tap.first),
                             cr->Row(tap.second), out.Row(y + k), *rows);
                }
            });
    } else {
        RenderScratch scratch;
        Raster luma = RenderPlane(maps.layouts[0], maps.codes[0], maps.scale, scratch, control);
        drawn = !luma.pixels.empty();
        if (drawn) {
            DeblockPlane(luma, maps.codes[0], maps.scale, maps.header.plane[0].deblock);
            luma_height = luma.width >= out_width ? luma.height : 0;
            auto chroma_row = [&](int p, std::uint32_t r) {
                return &chroma.rasters[p].pixels[std::size_t{r} * chroma.width];
            };
            ParallelFor(std::min(out_height, luma_height), control.threads, 64,
                        [&](std::size_t begin, std::size_t end) {
                            std::optional<RgbRows::Scratch> rows;
                            if (colour) {
                                rows = rgb->MakeScratch();
                            }
                            for (auto y = static_cast<std::uint32_t>(begin); y < end; ++y) {
                                const float* row = &luma.pixels[std::size_t{y} * luma.width];
                                if (!colour) {
                                    GreyRow(row, out.Row(y), out_width);
                                    continue;
                                }
                                const RgbRows::Tap tap = rgb->TapOf(y);
                                rgb->Row(tap, row, chroma_row(1, tap.first),
                                         chroma_row(1, tap.second), chroma_row(2, tap.first),
                                         chroma_row(2, tap.second), out.Row(y), *rows);
                            }
                        });
        }
    }
    if (control.Cancelled()) {
        return Error::kCancelled;
    }
    if (!drawn || luma_height < out_height) {
        return Error::kBadOutputSize;
    }
    return Error::kNone;
}

// The whole decode into out; out_width and out_height become the size drawn.
template <class Out>
Error DecodeTo(std::span<const std::uint8_t> bytes, std::uint32_t& out_width,
               std::uint32_t& out_height, const DecodeOptions& options, Out& out) {
    const RenderControl control{ThreadCount(options.threads), options.cancel};
    Error error = Error::kNone;
    try {
        Maps maps;
        error = ReadMaps(bytes, out_width, out_height, Out::kOwnSizeAllowed, control, maps);
        if (error == Error::kNone) {
            error = DrawPicture(maps, out_width, out_height, control, out);
        }
    } catch (const std::bad_alloc&) {
        error = Error::kOutOfMemory;
    }
    if (error != Error::kNone) {
        out.Discard();
    }
    return error;
}

}  // namespace

const char* ErrorText(Error error) {
    switch (error) {
        case Error::kNone:
            return "no error";
        case Error::kTruncated:
            return "the file ends too early";
        case Error::kBadMagic:
            return "not a FIF picture";
        case Error::kUnsupportedVersion:
            return "a FIF version this program cannot read";
        case Error::kBadHeader:
            return "the picture header holds an impossible value";
        case Error::kHeaderChecksum:
            return "the picture header is damaged (checksum mismatch)";
        case Error::kTooLarge:
            return "the picture is larger than this program draws";
        case Error::kPayloadChecksum:
            return "the picture data is damaged (checksum mismatch)";
        case Error::kCorruptPayload:
            return "the picture data is inconsistent";
        case Error::kBadOutputSize:
            return "the requested output size is zero or too large";
        case Error::kBadInput:
            return "the pixels, size or channel count cannot be encoded";
        case Error::kOutOfMemory:
            return "not enough memory";
        case Error::kCancelled:
            return "the decode was stopped";
    }
    return "unknown error";
}

bool HasMagic(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kMagic.size() && std::equal(kMagic.begin(), kMagic.end(), bytes.begin());
}

Error ReadInfo(std::span<const std::uint8_t> bytes, Info& info) {
    Header header;
    std::size_t header_bytes = 0;
    if (const Error e = ParseHeader(bytes, header, header_bytes); e != Error::kNone) {
        return e;
    }
    info.width = header.width;
    info.height = header.height;
    info.channels = header.planes == 1 ? 1 : 3;
    info.version = kVersion;
    info.file_bytes = header_bytes + header.payload_bytes + 4;
    return Error::kNone;
}

DecodeResult Decode(std::span<const std::uint8_t> bytes, std::uint32_t out_width,
                    std::uint32_t out_height, const DecodeOptions& options) {
    DecodeResult result;
    ByteRows out(result);
    result.error = DecodeTo(bytes, out_width, out_height, options, out);
    if (result.error == Error::kNone) {
        result.width = out_width;
        result.height = out_height;
    }
    return result;
}

Error DecodeInto(std::span<const std::uint8_t> bytes, std::uint32_t out_width,
                 std::uint32_t out_height, std::uint32_t* rows, std::size_t stride_words,
                 const DecodeOptions& options) {
    if (rows == nullptr || stride_words < out_width) {
        return Error::kBadOutputSize;
    }
    WordRows out(rows, stride_words);
    return DecodeTo(bytes, out_width, out_height, options, out);
}

}  // namespace fif
