// Speed of the FIF codec: encoding on one core and on four, decoding at the
// picture's own size and drawing it for a 3840 x 2160 screen. The picture is
// made up unless FIF_BENCH_PICTURE names a binary PPM (P6) photograph.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fif/fif.h"

namespace {

struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgb;
};

bool ReadPpm(const char* path, Picture& p) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max = 0;
    if (!(in >> magic >> p.width >> p.height >> max) || magic != "P6" || max != 255 ||
        p.width == 0 || p.height == 0 || p.width > fif::kMaxDimension ||
        p.height > fif::kMaxDimension) {
        return false;
    }
    in.get();
    p.rgb.resize(std::size_t{p.width} * p.height * 3);
    return static_cast<bool>(
        in.read(reinterpret_cast<char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size())));
}

// Shading, edges and grain, so the search has real work to do.
Picture MakePicture() {
    Picture p;
    p.width = 1600;
    p.height = 1200;
    p.rgb.resize(std::size_t{p.width} * p.height * 3);
    std::uint32_t noise = 7;
    for (std::uint32_t y = 0; y < p.height; ++y) {
        for (std::uint32_t x = 0; x < p.width; ++x) {
            noise = noise * 1103515245u + 12345u;
            const double fx = x / 160.0;
            const double fy = y / 120.0;
            const double v = 128 + 60 * std::sin(fx) * std::cos(fy * 1.3) +
                             30 * std::sin(fx * fy * 0.2) + ((x / 97 + y / 61) % 2 ? 25 : -25) +
                             static_cast<double>((noise >> 16) % 9) - 4;
            for (int c = 0; c < 3; ++c) {
                const double w = v + (c - 1) * 20 * std::cos(fy + c);
                p.rgb[(std::size_t{y} * p.width + x) * 3 + c] =
                    static_cast<std::uint8_t>(w < 0     ? 0
                                              : w > 255 ? 255
                                                        : w);
            }
        }
    }
    return p;
}

const Picture& BenchPicture() {
    static const Picture picture = [] {
        Picture p;
        const char* path = std::getenv("FIF_BENCH_PICTURE");
        if (path && ReadPpm(path, p)) {
            return p;
        }
        return MakePicture();
    }();
    return picture;
}

const std::vector<std::uint8_t>& Encoded() {
    static const std::vector<std::uint8_t> bytes = [] {
        const Picture& p = BenchPicture();
        fif::EncodeOptions options;
        options.quality = 60;
        options.threads = 4;
        return fif::Encode(p.rgb, p.width, p.height, 3, options).bytes;
    }();
    return bytes;
}

void BM_FifEncode(benchmark::State& state) {
    const Picture& p = BenchPicture();
    fif::EncodeOptions options;
    options.quality = 60;
    options.threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto result = fif::Encode(p.rgb, p.width, p.height, 3, options);
        benchmark::DoNotOptimize(result.bytes.data());
    }
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(p.width) * p.height / 1e6,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FifEncode)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FifDecode(benchmark::State& state) {
    const auto& bytes = Encoded();
    const auto w = static_cast<std::uint32_t>(state.range(0));
    const auto h = static_cast<std::uint32_t>(state.range(1));
    for (auto _ : state) {
        auto result = fif::Decode(bytes, w, h);
        if (result.error != fif::Error::kNone) {
            state.SkipWithError(fif::ErrorText(result.error));
            break;
        }
        benchmark::DoNotOptimize(result.rgb.data());
    }
}
// 0 x 0 is the picture's own size.
BENCHMARK(BM_FifDecode)->Args({0, 0})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

}  // namespace
