// Scaled transfers of a 6000 x 4000 picture onto full screens, from a device
// bitmap and from 32, 24 and 8 bit device-independent bitmaps. Each run also
// times a plain copy of the destination's bytes, so the counter "ratio" says
// how many such copies one transfer costs on this machine.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "win16/gdi/bitmap_import.h"
#include "win16/gdi/gdi.h"
#include "win16/gdi/stretch.h"

namespace {

constexpr int kSourceWidth = 6000;
constexpr int kSourceHeight = 4000;

// A linear congruential step that wraps at 32 bits. The low 8 bits, which repeat soonest in such a
// generator, are shifted out, leaving 24 bits of colour and a zero top byte. From state 1 the new
// state is 1015568748 and the result 3967065.
std::uint32_t Noise(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Made once and shared, since it takes 96,000,000 bytes. The seed is fixed, so every run scales
// the same picture.
const std::vector<std::uint32_t>& SourcePixels() {
    static const std::vector<std::uint32_t> pixels = [] {
        std::vector<std::uint32_t> made(std::size_t(kSourceWidth) * kSourceHeight);
        std::uint32_t state = 1;
        for (std::uint32_t& pixel : made)
            pixel = Noise(state);
        return made;
    }();
    return pixels;
}

// A bottom-up bitmap of the source pixels at 8, 24 or 32 bits: header and
// table in info, rows returned. At 8 bits the table is a grey ramp.
std::vector<BYTE> Dib(int bits, std::vector<BYTE>& info) {
    // Rows of a device-independent bitmap are padded to a multiple of four bytes. 6000 pixels give
    // 24000, 18000 and 6000 bytes at 32, 24 and 8 bits, so here the rounding adds nothing.
    const std::size_t row_bytes = std::size_t((kSourceWidth * bits + 31) / 32 * 4);
    std::vector<BYTE> rows(row_bytes * kSourceHeight);
    const std::vector<std::uint32_t>& pixels = SourcePixels();
    const std::size_t bytes = std::size_t(bits / 8);
    for (int y = 0; y < kSourceHeight; ++y) {
        // Bottom-up order: picture row 0 goes to the last stored row, 3999.
        BYTE* row = rows.data() + row_bytes * std::size_t(kSourceHeight - 1 - y);
        for (int x = 0; x < kSourceWidth; ++x) {
            const std::uint32_t pixel = pixels[std::size_t(y) * kSourceWidth + std::size_t(x)];
            // Copies the low bytes of the pixel, which come first on a little-endian machine:
            // blue, green, red at 24 bits, and at 8 bits the blue byte alone, used as the table
            // index.
            std::memcpy(row + std::size_t(x) * bytes, &pixel, bytes);
        }
    }
    // Room for 256 colours at every depth, 1064 bytes in all; only the 8 bit form reads the table.
    info.assign(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    // A positive height marks the rows as bottom-up, and a colour count of 0 means the full table
    // of 256 at 8 bits.
    const BITMAPINFOHEADER header{
        40, kSourceWidth, kSourceHeight, 1, WORD(bits), BI_RGB, 0, 0, 0, 0, 0};
    std::memcpy(info.data(), &header, sizeof header);
    // Sets blue, green and red to i and leaves the reserved fourth byte 0. Entry 200 starts at
    // byte 840.
    for (int i = 0; i < 256; ++i)
        std::memset(info.data() + sizeof header + 4 * std::size_t(i), i, 3);
    return rows;
}

struct Screen : win16::gdi::MemoryDc {
    Screen(int width, int height) : MemoryDc(0, CreateCompatibleBitmap(0, width, height)) {
        // COLORONCOLOR drops surplus pixels without blending them. The mode stays with the
        // context, so setting it once covers all the draws.
        SetStretchBltMode(Dc(), COLORONCOLOR);
    }
};

// Times draw() per iteration and, beside it, one copy of the destination's bytes.
template <typename Draw>
void Measure(benchmark::State& state, int width, int height, Draw draw) {
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    // Filling both buffers touches their pages before timing, so the first copy does not pay for
    // page faults.
    std::vector<BYTE> from(bytes, 1), to(bytes, 2);
    double draw_seconds = 0, copy_seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        draw();
        const auto drawn = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        // Makes the copied bytes count as used; otherwise the compiler could drop the memcpy.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        const auto copied = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(drawn - start).count();
        draw_seconds += seconds;
        copy_seconds += std::chrono::duration<double>(copied - drawn).count();
        // Only the draw is reported as the iteration's time. This needs UseManualTime on the
        // registration.
        state.SetIterationTime(seconds);
    }
    // kAvgIterations divides the total by the number of iterations, giving milliseconds for one
    // copy.
    state.counters["copy_ms"] =
        benchmark::Counter(copy_seconds * 1e3, benchmark::Counter::kAvgIterations);
    // Both totals cover the same iterations, so their quotient equals that of the averages.
    state.counters["ratio"] = draw_seconds / copy_seconds;
}

void BM_StretchBlt(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    const std::vector<std::uint32_t>& pixels = SourcePixels();
    // The device bitmap is made before Measure starts, so only the scaling is timed.
    const win16::gdi::MemoryDc source(
        0, win16::gdi::CreateBitmapFromPixels(kSourceWidth, kSourceHeight, pixels.data(),
                                              kSourceWidth));
    Screen screen(width, height);
    Measure(state, width, height, [&] {
        StretchBlt(screen.Dc(), 0, 0, width, height, source.Dc(), 0, 0, kSourceWidth, kSourceHeight,
                   SRCCOPY);
    });
}

void BM_StretchDIBits(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    std::vector<BYTE> info;
    // rows and info are read through pointers in every draw, so both must outlive Measure.
    const std::vector<BYTE> rows = Dib(int(state.range(2)), info);
    Screen screen(width, height);
    Measure(state, width, height, [&] {
        StretchDIBits(screen.Dc(), 0, 0, width, height, 0, 0, kSourceWidth, kSourceHeight,
                      rows.data(), reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS,
                      SRCCOPY);
    });
}

BENCHMARK(BM_StretchBlt)
    ->Args({3840, 2160})
    ->Args({1920, 1080})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The third argument is the bit depth handed to Dib. At 3840 x 2160 the picture shrinks by about
// 1.56 across and 1.85 down, at 1920 x 1080 by twice that.
BENCHMARK(BM_StretchDIBits)
    ->Args({3840, 2160, 32})
    ->Args({1920, 1080, 32})
    ->Args({3840, 2160, 24})
    ->Args({1920, 1080, 24})
    ->Args({3840, 2160, 8})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
