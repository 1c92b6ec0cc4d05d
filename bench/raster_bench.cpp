// Whole-screen transfers and fills, each timed beside the plain memcpy or
// memset of the same bytes in the same iteration, so the "ratio" counter
// compares them under the same caches and clocks.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/engine_state.h"
#include "engine/patterns.h"
#include "win16/gdi/gdi.h"

namespace {

// A colour memory context with a screen-sized bitmap of its own.
struct ColourDc : win16::gdi::MemoryDc {
    ColourDc(int width, int height) : MemoryDc(0, CreateCompatibleBitmap(0, width, height)) {
        // Every pixel differs from its neighbours, as in a picture.
        for (int y = 0; y < height; y += 7)
            for (int x = 0; x < width; x += 5)
                SetPixel(Dc(), x, y, RGB(BYTE(x), BYTE(y), BYTE(x + y)));
    }
};

// The engine's SourceSurface and WorkSurface, lent for one benchmark.
struct LentSurfaces {
    LentSurfaces(const ColourDc& source, const ColourDc& work, int width, int height) {
        Engine.ScreenWidth = std::int16_t(width);
        Engine.ScreenHeight = std::int16_t(height);
        Engine.SourceSurface = {.dc = source.Dc(), .bitmap = source.Bitmap(), .replaced = 0};
        Engine.WorkSurface = {.dc = work.Dc(), .bitmap = work.Bitmap(), .replaced = 0};
    }
    LentSurfaces(const LentSurfaces&) = delete;
    LentSurfaces& operator=(const LentSurfaces&) = delete;
    // The holders free the surfaces, not the engine.
    ~LentSurfaces() { Engine = EngineState{}; }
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
        state, [&] { BitBlt(work.Dc(), 0, 0, width, height, source.Dc(), 0, 0, SRCCOPY); },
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
        state, [&] { FillRect(work.Dc(), &whole, white); },
        [&] { std::memset(plain.to.data(), 0xFF, plain.to.size()); }, plain.to.size());
}

void MaskedCopySequence(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const bool make_mask = state.range(2) != 0;
    ColourDc source(width, height);
    ColourDc work(width, height);
    const LentSurfaces lent(source, work, width, height);
    PlainBytes plain(ScreenBytes(width, height));
    const HBITMAP kept_mask = MakePatternMask(width, height, 3);
    int tick = 0;
    Compare(
        state,
        [&] {
            ++tick;
            // The cross-fade's tick: a whole-screen mask, made anew or kept,
            // and the picture through it onto the background.
            const HBITMAP mask =
                make_mask ? MakePatternMask(width, height, tick % DitherPatternCount) : kept_mask;
            MaskedCopy(0, 0, width, height, mask, 0);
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
