// One tick of the fallback display on a 1920x1080 window, past the fade-in,
// beside one whole-screen fill, which a tick must cost far less than.

#include <benchmark/benchmark.h>

#include "platform/companion.h"
#include "win16/gdi/gdi.h"
#include "win16/user/window_dc.h"
#include "win16/user/window_record.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void BM_FallbackStep(benchmark::State& state) {
    const HWND window = win16::user::NewWindowRecord(kWidth, kHeight);
    PxFallbackBegin(window, int(state.range(0)), TRUE);
    for (int tick = 0; tick < 200; ++tick)
        PxFallbackStep(window);
    for (auto _ : state)
        PxFallbackStep(window);
    PxShowEnd();
    win16::user::DestroyWindowRecord(window);
}
// 1: the empty list, with the hint; 1010: a picture that would not load.
BENCHMARK(BM_FallbackStep)->Arg(1)->Arg(1010)->Unit(benchmark::kMicrosecond);

void BM_FallbackWholeScreenFill(benchmark::State& state) {
    const HWND window = win16::user::NewWindowRecord(kWidth, kHeight);
    const RECT all{0, 0, kWidth, kHeight};
    HBRUSH grey = HBRUSH(GetStockObject(GRAY_BRUSH));
    for (auto _ : state) {
        HDC dc = GetDC(window);
        FillRect(dc, &all, grey);
        ReleaseDC(window, dc);
    }
    win16::user::DestroyWindowRecord(window);
}
BENCHMARK(BM_FallbackWholeScreenFill)->Unit(benchmark::kMicrosecond);

}  // namespace
