// Whole-screen transfers and fills, each timed beside the plain memcpy or
// memset of the same bytes in the same iteration, so the "ratio" counter
// compares them under the same caches and clocks.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "win16/gdi/gdi.h"

namespace {

// A colour memory context with a screen-sized bitmap of its own.
struct ColourDc {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ original;
    ColourDc(int width, int height)
        : dc(CreateCompatibleDC(0)),
          bitmap(CreateCompatibleBitmap(0, width, height)),
          original(SelectObject(dc, bitmap)) {
        // Every pixel differs from its neighbours, as in a picture.
        for (int y = 0; y < height; y += 7)
            for (int x = 0; x < width; x += 5)
                SetPixel(dc, x, y, RGB(BYTE(x), BYTE(y), BYTE(x + y)));
    }
    ColourDc(const ColourDc&) = delete;
    ColourDc& operator=(const ColourDc&) = delete;
    ~ColourDc() {
        SelectObject(dc, original);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// Two buffers of the bytes of a colour screen, paged in.
struct PlainBytes {
    std::vector<std::uint8_t> from;
    std::vector<std::uint8_t> to;
    explicit PlainBytes(std::size_t size) : from(size, 0x5A), to(size, 0xA5) {}
};

template <typename Call>
double Seconds(Call call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times draw as the iteration and plain alongside it.
template <typename Draw, typename Plain>
void Compare(benchmark::State& state, Draw draw, Plain plain, std::size_t bytes) {
    double drawing = 0;
    double baseline = 0;
    for (auto _ : state) {
        const double seconds = Seconds(draw);
        baseline += Seconds([&] {
            plain();
            benchmark::ClobberMemory();
        });
        drawing += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ratio"] = drawing / baseline;
    state.counters["plain_ms"] = 1e3 * baseline / double(state.iterations());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

std::size_t ScreenBytes(int width, int height) {
    return std::size_t(width) * std::size_t(height) * 4;
}

void BitBltSrcCopy(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    ColourDc source(width, height);
    ColourDc work(width, height);
    PlainBytes plain(ScreenBytes(width, height));
    Compare(
        state, [&] { BitBlt(work.dc, 0, 0, width, height, source.dc, 0, 0, SRCCOPY); },
        [&] { std::memcpy(plain.to.data(), plain.from.data(), plain.to.size()); }, plain.to.size());
}

void FillRectSolid(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    ColourDc work(width, height);
    PlainBytes plain(ScreenBytes(width, height));
    const RECT whole{0, 0, width, height};
    const HBRUSH white = HBRUSH(GetStockObject(WHITE_BRUSH));
    Compare(
        state, [&] { FillRect(work.dc, &whole, white); },
        [&] { std::memset(plain.to.data(), 0xFF, plain.to.size()); }, plain.to.size());
}

// The cross-fade's mask: a whole-screen monochrome bitmap of an 8x8 pattern.
HBITMAP MakeMask(HDC like, int width, int height, int tick) {
    BYTE rows[16];
    for (int y = 0; y < 8; ++y) {
        rows[y * 2] = BYTE(0x11u << ((y + tick) & 3));
        rows[y * 2 + 1] = 0;
    }
    const HBITMAP pattern_bits = CreateBitmap(8, 8, 1, 1, rows);
    const HBRUSH pattern = CreatePatternBrush(pattern_bits);
    DeleteObject(pattern_bits);
    const HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    const HDC dc = CreateCompatibleDC(like);
    const HGDIOBJ original = SelectObject(dc, mask);
    const RECT whole{0, 0, width, height};
    FillRect(dc, &whole, pattern);
    SelectObject(dc, original);
    DeleteDC(dc);
    DeleteObject(pattern);
    return mask;
}

// One tick of the cross-fade: the source shows through where the mask is
// white and the work surface stays where it is black.
void MaskedCopy(HDC work, HDC source, HBITMAP mask, int width, int height, int tick) {
    const RECT whole{0, 0, width, height};
    FillRect(work, &whole, HBRUSH(GetStockObject(tick % 2 ? WHITE_BRUSH : BLACK_BRUSH)));
    const HDC mask_dc = CreateCompatibleDC(work);
    const HGDIOBJ mask_original = SelectObject(mask_dc, mask);
    const HDC piece_dc = CreateCompatibleDC(source);
    const HBITMAP piece = CreateCompatibleBitmap(source, width, height);
    const HGDIOBJ piece_original = SelectObject(piece_dc, piece);
    BitBlt(piece_dc, 0, 0, width, height, source, 0, 0, SRCCOPY);
    const HDC inverse_dc = CreateCompatibleDC(work);
    const HBITMAP inverse = CreateBitmap(width, height, 1, 1, nullptr);
    const HGDIOBJ inverse_original = SelectObject(inverse_dc, inverse);
    BitBlt(inverse_dc, 0, 0, width, height, mask_dc, 0, 0, NOTSRCCOPY);
    BitBlt(piece_dc, 0, 0, width, height, inverse_dc, 0, 0, SRCAND);
    BitBlt(work, 0, 0, width, height, mask_dc, 0, 0, SRCAND);
    BitBlt(work, 0, 0, width, height, piece_dc, 0, 0, SRCPAINT);
    SelectObject(mask_dc, mask_original);
    SelectObject(piece_dc, piece_original);
    SelectObject(inverse_dc, inverse_original);
    DeleteObject(piece);
    DeleteObject(inverse);
    DeleteDC(mask_dc);
    DeleteDC(piece_dc);
    DeleteDC(inverse_dc);
}

void MaskedCopySequence(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const bool make_mask = state.range(2) != 0;
    ColourDc source(width, height);
    ColourDc work(width, height);
    PlainBytes plain(ScreenBytes(width, height));
    const HBITMAP kept_mask = MakeMask(work.dc, width, height, 0);
    int tick = 0;
    Compare(
        state,
        [&] {
            ++tick;
            const HBITMAP mask = make_mask ? MakeMask(work.dc, width, height, tick) : kept_mask;
            MaskedCopy(work.dc, source.dc, mask, width, height, tick);
            if (make_mask)
                DeleteObject(mask);
        },
        [&] { std::memcpy(plain.to.data(), plain.from.data(), plain.to.size()); }, plain.to.size());
    DeleteObject(kept_mask);
}

BENCHMARK(BitBltSrcCopy)
    ->ArgNames({"w", "h"})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FillRectSolid)
    ->ArgNames({"w", "h"})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MaskedCopySequence)
    ->ArgNames({"w", "h", "make_mask"})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({3840, 2160, 0})
    ->Args({3840, 2160, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
