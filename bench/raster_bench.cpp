// Whole-screen transfers and fills, each timed beside the plain memcpy or
// memset of the same bytes in the same iteration, so the "ratio" counter
// compares them under the same caches and clocks. The source changes by a
// pixel before every iteration: a copy of content the destination already
// holds is skipped, and would time nothing. The masked copy is also set
// beside pixman's compositing through a 1-bit mask ("pixman_ratio").

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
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
    // A new pixel, so the content is new too. Not timed.
    void Touch(int iteration) const {
        SetPixel(Dc(), 0, 0, RGB(BYTE(iteration), BYTE(iteration >> 8), 1));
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
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times draw as the iteration and each anchor alongside it, after prepare,
// which is not timed. The first anchor is the plain memory operation.
template <typename Prepare, typename Draw, typename... Anchors>
void Compare(benchmark::State& state, Prepare prepare, Draw draw, std::size_t bytes,
             const char* const (&names)[sizeof...(Anchors)], Anchors... anchors) {
    double drawing = 0;
    double anchored[sizeof...(Anchors)] = {};
    int iteration = 0;
    for (auto _ : state) {
        prepare(iteration++);
        const double seconds = Seconds(draw);
        std::size_t k = 0;
        ((anchored[k++] += Seconds(anchors)), ...);
        drawing += seconds;
        state.SetIterationTime(seconds);
    }
    for (std::size_t k = 0; k < sizeof...(Anchors); ++k) {
        state.counters[std::string(names[k]) + "_ratio"] = drawing / anchored[k];
        state.counters[std::string(names[k]) + "_ms"] =
            1e3 * anchored[k] / double(state.iterations());
    }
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
    const char* const names[] = {"memcpy"};
    Compare(
        state, [&](int iteration) { source.Touch(iteration); },
        [&] { BitBlt(work.Dc(), 0, 0, width, height, source.Dc(), 0, 0, SRCCOPY); },
        plain.to.size(), names,
        [&] { std::memcpy(plain.to.data(), plain.from.data(), plain.to.size()); });
}

// A copy of all columns but a StepUnit's, one place over, as the sliding
// effects make every tick: rows that do not lie end to end.
void BitBltSrcCopyShifted(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const int unit = height / 8;
    ColourDc source(width, height);
    ColourDc work(width, height);
    PlainBytes plain(ScreenBytes(width - unit, height));
    const char* const names[] = {"memcpy"};
    Compare(
        state, [&](int iteration) { source.Touch(iteration); },
        [&] { BitBlt(work.Dc(), unit, 0, width - unit, height, source.Dc(), 0, 0, SRCCOPY); },
        plain.to.size(), names,
        [&] { std::memcpy(plain.to.data(), plain.from.data(), plain.to.size()); });
}

void FillRectSolid(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    ColourDc work(width, height);
    PlainBytes plain(ScreenBytes(width, height));
    const RECT whole{0, 0, width, height};
    const HBRUSH white = HBRUSH(GetStockObject(WHITE_BRUSH));
    const char* const names[] = {"memset"};
    Compare(
        state, [](int) {}, [&] { FillRect(work.Dc(), &whole, white); }, plain.to.size(), names,
        [&] { std::memset(plain.to.data(), 0xFF, plain.to.size()); });
}

// pixman's images over buffers of the screen's size: a picture, a frame and a
// 1-bit mask of alternate pixels, as pattern 3 of the dither table is.
class PixmanScreen {
public:
    PixmanScreen(int width, int height)
        : stride_((width + 31) / 32 * 4),
          from_(std::size_t(width) * std::size_t(height), 0x00123456),
          to_(from_.size(), 0x00654321),
          bits_(std::size_t(stride_ / 4) * std::size_t(height)) {
        for (int y = 0; y < height; ++y)
            std::fill_n(bits_.begin() + std::ptrdiff_t(y) * (stride_ / 4), stride_ / 4,
                        y % 2 == 0 ? 0x55555555u : 0xAAAAAAAAu);
        source_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, from_.data(), width * 4);
        frame_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, to_.data(), width * 4);
        mask_ = pixman_image_create_bits(PIXMAN_a1, width, height, bits_.data(), stride_);
    }
    ~PixmanScreen() {
        pixman_image_unref(source_);
        pixman_image_unref(frame_);
        pixman_image_unref(mask_);
    }
    PixmanScreen(const PixmanScreen&) = delete;
    PixmanScreen& operator=(const PixmanScreen&) = delete;

    void Composite(pixman_op_t op, int width, int height) {
        pixman_image_composite32(op, source_, mask_, frame_, 0, 0, 0, 0, 0, 0, width, height);
    }

private:
    int stride_;
    std::vector<std::uint32_t> from_;
    std::vector<std::uint32_t> to_;
    std::vector<std::uint32_t> bits_;
    pixman_image_t* source_ = nullptr;
    pixman_image_t* frame_ = nullptr;
    pixman_image_t* mask_ = nullptr;
};

// The patterned effects' masked copy over the whole screen, through a kept
// mask or one made anew each time as クロスフェイド's tick once did. keep 0
// (the way out: background under the mask) is pixman's SRC through the mask;
// keep 1 (the way in: the frame kept under it) its OVER of an opaque picture.
void MaskedCopyScreen(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const int keep = int(state.range(2));
    const bool make_mask = state.range(3) != 0;
    ColourDc source(width, height);
    ColourDc work(width, height);
    const LentSurfaces lent(source, work, width, height);
    PlainBytes plain(ScreenBytes(width, height));
    PixmanScreen pixman(width, height);
    const HBITMAP kept_mask = MakePatternMask(width, height, 3);
    int tick = 0;
    const char* const names[] = {"memcpy", "pixman"};
    Compare(
        state,
        [&](int iteration) {
            source.Touch(iteration);
            tick = iteration;
        },
        [&] {
            const HBITMAP mask =
                make_mask ? MakePatternMask(width, height, tick % DitherPatternCount) : kept_mask;
            MaskedCopy(0, 0, width, height, mask, keep);
            if (make_mask)
                DeleteObject(mask);
        },
        plain.to.size(), names,
        [&] { std::memcpy(plain.to.data(), plain.from.data(), plain.to.size()); },
        [&] { pixman.Composite(keep == 0 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, width, height); });
    DeleteObject(kept_mask);
}

// The costliest frame of the columns that rise and sink: columns a StepUnit
// wide, each with 7/8 of its height copied from 1/8 up or down and the rest
// filled. batched 1 draws them in one PieceBlt, 0 one BitBlt or FillRect
// each.
void PieceBltColumns(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const bool batched = state.range(2) != 0;
    const int unit = height / 8;
    const int depth = height - unit;
    ColourDc source(width, height);
    ColourDc work(width, height);
    PlainBytes plain(ScreenBytes(width, height));
    const HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    std::vector<BLTPIECE> pieces;
    bool rising = true;
    for (int x = 0; x < width; x += unit, rising = !rising) {
        const int w = std::min(unit, width - x);
        const int top = rising ? 0 : unit;
        pieces.push_back({x, top, w, depth, x, rising ? unit : 0, 0});
        pieces.push_back({x, rising ? depth : 0, w, unit, 0, 0, black});
    }
    const char* const names[] = {"memcpy"};
    Compare(
        state, [&](int iteration) { source.Touch(iteration); },
        [&] {
            if (batched) {
                PieceBlt(work.Dc(), source.Dc(), pieces.data(), int(pieces.size()));
                return;
            }
            for (const BLTPIECE& p : pieces) {
                const RECT rect{p.x, p.y, p.x + p.w, p.y + p.h};
                if (p.brush != 0)
                    FillRect(work.Dc(), &rect, p.brush);
                else
                    BitBlt(work.Dc(), p.x, p.y, p.w, p.h, source.Dc(), p.sx, p.sy, SRCCOPY);
            }
        },
        plain.to.size(), names,
        [&] { std::memcpy(plain.to.data(), plain.from.data(), plain.to.size()); });
}

void Screens(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h"})->Args({1920, 1080})->Args({3840, 2160})->Args({7680, 4320});
}

BENCHMARK(BitBltSrcCopy)->Apply(Screens)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BitBltSrcCopyShifted)->Apply(Screens)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FillRectSolid)->Apply(Screens)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PieceBltColumns)
    ->ArgNames({"w", "h", "batched"})
    ->ArgsProduct({{1920}, {1080}, {0, 1}})
    ->ArgsProduct({{3840}, {2160}, {0, 1}})
    ->ArgsProduct({{7680}, {4320}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MaskedCopyScreen)
    ->ArgNames({"w", "h", "keep", "make_mask"})
    ->ArgsProduct({{1920}, {1080}, {0, 1}, {0, 1}})
    ->ArgsProduct({{3840}, {2160}, {0, 1}, {0, 1}})
    ->ArgsProduct({{7680}, {4320}, {0, 1}, {0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
