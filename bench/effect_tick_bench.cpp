// One tick of every effect (the step and presenting its frame) on full-size
// screens, over whole pictures: in, the first hold tick, and out. Each
// effect's median and worst tick are set beside one full-screen memcpy
// timed in the same run; the last benchmark gives the median over all.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <vector>

#include "engine/engine_state.h"
#include "engine/offline_show.h"
#include "engine/pending_picture.h"
#include "settings/settings.h"
#include "win16/gdi/gdi.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A screen-sized picture with bands of colour, as a decoded bitmap.
HBITMAP MakePicture(int width, int height) {
    win16::gdi::MemoryDc picture(0, CreateCompatibleBitmap(0, width, height));
    for (int band = 0; band < 16; ++band) {
        const HBRUSH brush = CreateSolidBrush(RGB(BYTE(band * 16), BYTE(255 - band * 9), 90));
        const RECT rect{0, band * height / 16, width, (band + 1) * height / 16};
        FillRect(picture.Dc(), &rect, brush);
        DeleteObject(brush);
    }
    return picture.Release();
}

double MemcpyMilliseconds(std::size_t bytes) {
    static std::map<std::size_t, double> measured;
    if (auto found = measured.find(bytes); found != measured.end())
        return found->second;
    std::vector<std::uint8_t> from(bytes, 1);
    std::vector<std::uint8_t> to(bytes, 2);
    std::vector<double> times;
    for (int i = 0; i < 15; ++i) {
        const auto start = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        times.push_back(Milliseconds(Clock::now() - start));
    }
    return measured[bytes] = Median(times);
}

// Medians of every effect's tick, for the summary.
std::map<int, std::vector<double>>& MedianRatios() {
    static std::map<int, std::vector<double>> ratios;
    return ratios;
}

void EffectTick(benchmark::State& state) {
    const auto effect = Effect(state.range(0));
    const int width = int(state.range(1));
    const int height = int(state.range(2));
    BlackBackground = 1;
    RandomEffects = 0;
    OfflineShow show(width, height);
    std::vector<double> ticks;
    for (auto _ : state) {
        Pending.handle = MakePicture(width, height);
        Pending.kind = 0;
        Pending.effect = effect;
        Engine.Phase = PhaseLoad;
        show.Tick();  // staging
        for (int tick = 0; tick < 100000 && Engine.Phase != PhaseLoad; ++tick) {
            const EnginePhase phase = Engine.Phase;
            const auto start = Clock::now();
            show.Tick();
            ticks.push_back(Milliseconds(Clock::now() - start));
            // One hold tick stands for them all; the hold's end is the
            // timer's business, not the effect's.
            if (phase == PhaseHold)
                Engine.Phase = PhaseOut;
        }
    }
    const double copy = MemcpyMilliseconds(std::size_t(width) * std::size_t(height) * 4);
    const double median = Median(ticks);
    const double worst = ticks.empty() ? 0 : *std::max_element(ticks.begin(), ticks.end());
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = worst;
    state.counters["memcpy_ms"] = copy;
    state.counters["median_x"] = median / copy;
    state.counters["worst_x"] = worst / copy;
    MedianRatios()[height].push_back(median / copy);
}

void EffectTickSummary(benchmark::State& state) {
    for (auto _ : state) {
    }
    for (const auto& [height, ratios] : MedianRatios())
        state.counters["median_x_h" + std::to_string(height)] = Median(ratios);
}

void Effects(benchmark::internal::Benchmark* b) {
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}})
        for (int effect = 0; effect < EffectCount; ++effect)
            b->Args({effect, w, h});
}

BENCHMARK(EffectTick)->Apply(Effects)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(EffectTickSummary)->Iterations(1);

}  // namespace
