// One tick of every effect (the step and presenting its frame) on full-size
// screens, over whole pictures: in, the first hold tick, and out. Every
// iteration stages a new picture, so no copy is skipped for content the
// surfaces already hold, and every tick is followed by a full-screen memcpy
// timed in the same run, so the ratios compare them under the same caches
// and clocks. bench/effect-ratios prints the figures.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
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

// A screen-sized picture with bands of colour, as a decoded bitmap. The
// iteration shifts the colours, so no two pictures are alike.
HBITMAP MakePicture(int width, int height, int iteration) {
    win16::gdi::MemoryDc picture(0, CreateCompatibleBitmap(0, width, height));
    for (int band = 0; band < 16; ++band) {
        const HBRUSH brush =
            CreateSolidBrush(RGB(BYTE(band * 16 + iteration), BYTE(255 - band * 9), 90));
        const RECT rect{0, band * height / 16, width, (band + 1) * height / 16};
        FillRect(picture.Dc(), &rect, brush);
        DeleteObject(brush);
    }
    return picture.Release();
}

// Two buffers of a colour screen's bytes, paged in, and the time of one copy.
class PlainCopy {
public:
    explicit PlainCopy(std::size_t bytes) : from_(bytes, 1), to_(bytes, 2) {}
    double Milliseconds() {
        const auto start = Clock::now();
        std::memcpy(to_.data(), from_.data(), to_.size());
        benchmark::DoNotOptimize(to_.data());
        benchmark::ClobberMemory();
        return ::Milliseconds(Clock::now() - start);
    }

private:
    std::vector<std::uint8_t> from_;
    std::vector<std::uint8_t> to_;
};

void EffectTick(benchmark::State& state) {
    const auto effect = Effect(state.range(0));
    const int width = int(state.range(1));
    const int height = int(state.range(2));
    BlackBackground = 1;
    RandomEffects = 0;
    OfflineShow show(width, height);
    PlainCopy plain(std::size_t(width) * std::size_t(height) * 4);
    std::vector<double> ticks;
    std::vector<double> copies;
    // Every picture runs through the same ticks; by_tick[k] holds the k-th
    // tick of each.
    std::vector<std::vector<double>> by_tick;
    int iteration = 0;
    for (auto _ : state) {
        Pending.handle = MakePicture(width, height, iteration++);
        Pending.kind = 0;
        Pending.effect = effect;
        Engine.Phase = PhaseLoad;
        show.Tick();  // staging
        for (int tick = 0; tick < 100000 && Engine.Phase != PhaseLoad; ++tick) {
            const EnginePhase phase = Engine.Phase;
            const auto start = Clock::now();
            show.Tick();
            ticks.push_back(Milliseconds(Clock::now() - start));
            copies.push_back(plain.Milliseconds());
            if (by_tick.size() <= std::size_t(tick))
                by_tick.resize(std::size_t(tick) + 1);
            by_tick[std::size_t(tick)].push_back(ticks.back());
            // One hold tick stands for them all; the hold's end is the
            // timer's business, not the effect's.
            if (phase == PhaseHold)
                Engine.Phase = PhaseOut;
        }
    }
    const double copy = Median(copies);
    const double median = Median(ticks);
    // The costliest tick, each taken at its median over the pictures, so
    // that ticks held up by another process on a shared core do not stand
    // for the effect.
    double worst = 0;
    for (const std::vector<double>& same_tick : by_tick)
        worst = std::max(worst, Median(same_tick));
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = worst;
    state.counters["memcpy_ms"] = copy;
    state.counters["median_ratio"] = median / copy;
    state.counters["worst_ratio"] = worst / copy;
}

void Effects(benchmark::internal::Benchmark* b, int width, int height) {
    for (int effect = 0; effect < EffectCount; ++effect)
        b->Args({effect, width, height});
}

void Screens(benchmark::internal::Benchmark* b) {
    Effects(b, 1920, 1080);
    Effects(b, 3840, 2160);
    Effects(b, 7680, 4320);
}

// Five pictures, so each tick has a median that a stretch of load from other
// processes on a shared machine must spoil for three pictures to move.
BENCHMARK(EffectTick)->Apply(Screens)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
