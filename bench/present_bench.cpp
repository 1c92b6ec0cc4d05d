// Putting a frame on the window as the show does, a whole screen copied from
// the work surface, after three kinds of tick: a hold (nothing drawn), a step
// that draws one row, and a cut (the whole picture copied onto the work
// surface first). A full-screen memcpy is timed in the same iterations, so
// the ratios compare them under the same caches and clocks.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "win16/gdi/gdi.h"
#include "win16/user/window_dc.h"
#include "win16/user/window_record.h"

namespace {

using Clock = std::chrono::steady_clock;

enum Tick { kHold, kRow, kCut };

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void Fill(HDC dc, RECT rect, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void PresentTick(benchmark::State& state) {
    const auto tick = Tick(state.range(0));
    const int width = int(state.range(1));
    const int height = int(state.range(2));
    const HWND window = win16::user::NewWindowRecord(width, height);
    win16::gdi::MemoryDc work(0, CreateCompatibleBitmap(0, width, height));
    win16::gdi::MemoryDc picture(0, CreateCompatibleBitmap(0, width, height));
    if (window == 0 || work.Dc() == 0 || picture.Dc() == 0) {
        state.SkipWithError("no surfaces");
        return;
    }
    Fill(work.Dc(), RECT{0, 0, width, height / 2}, RGB(40, 80, 120));
    Fill(picture.Dc(), RECT{0, height / 2, width, height}, RGB(200, 100, 50));
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    std::vector<std::uint8_t> from(bytes, 1);
    std::vector<std::uint8_t> to(bytes, 2);
    std::vector<double> ticks;
    std::vector<double> copies;
    int iteration = 0;
    for (auto _ : state) {
        ++iteration;
        // The cut's picture is new every time, so its copy is never skipped.
        if (tick == kCut)
            SetPixel(picture.Dc(), iteration % width, 0, RGB(BYTE(iteration), 0, 0));
        const auto start = Clock::now();
        if (tick == kRow)
            Fill(work.Dc(), RECT{0, iteration % height, width, iteration % height + 1},
                 RGB(BYTE(iteration), 90, 90));
        if (tick == kCut)
            BitBlt(work.Dc(), 0, 0, width, height, picture.Dc(), 0, 0, SRCCOPY);
        const HDC screen = GetDC(window);
        BitBlt(screen, 0, 0, width, height, work.Dc(), 0, 0, SRCCOPY);
        ReleaseDC(window, screen);
        ticks.push_back(Milliseconds(Clock::now() - start));

        const auto copy_start = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        copies.push_back(Milliseconds(Clock::now() - copy_start));
    }
    win16::user::DestroyWindowRecord(window);
    const double median = Median(ticks);
    const double copy = Median(copies);
    state.counters["tick_ms"] = median;
    state.counters["memcpy_ms"] = copy;
    state.counters["ratio"] = copy > 0 ? median / copy : 0;
}

BENCHMARK(PresentTick)
    ->ArgNames({"tick", "width", "height"})
    ->Args({kHold, 3840, 2160})
    ->Args({kRow, 3840, 2160})
    ->Args({kCut, 3840, 2160})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace
