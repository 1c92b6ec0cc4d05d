// Speed of the FIF codec on a 12-megapixel picture: encoding on every core
// and on two, decoding at its own size and drawing it for 3840 x 2160 and
// 1920 x 1080 screens, beside the JPEG reader decoding the same picture as a
// 3840 x 2160 JPEG in the same iterations. The picture is FIF_BENCH_PICTURE
// (any format the image reader knows), else a wallpaper photograph where one
// is installed, else made up; it is cut to 4000 x 3000.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
    p.width = 4000;
    p.height = 3000;
    p.rgb.resize(std::size_t{p.width} * p.height * 3);
    std::uint32_t noise = 7;
    for (std::uint32_t y = 0; y < p.height; ++y) {
        for (std::uint32_t x = 0; x < p.width; ++x) {
            noise = noise * 1103515245u + 12345u;
            const double fx = x / 400.0;
            const double fy = y / 300.0;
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

constexpr int kBenchWidth = 4000;
constexpr int kBenchHeight = 3000;
constexpr const char* kPhotograph = "/usr/share/wallpapers/MilkyWay/contents/images/5120x2880.png";

// The image filled into width x height, cut at the centre.
QImage Fill(const QImage& image, int width, int height) {
    const QImage s =
        image.scaled(width, height, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return s.copy((s.width() - width) / 2, (s.height() - height) / 2, width, height)
        .convertToFormat(QImage::Format_RGB888);
}

Picture FromImage(const QImage& image) {
    Picture p;
    p.width = static_cast<std::uint32_t>(image.width());
    p.height = static_cast<std::uint32_t>(image.height());
    p.rgb.resize(std::size_t{p.width} * p.height * 3);
    for (std::uint32_t y = 0; y < p.height; ++y) {
        std::memcpy(&p.rgb[std::size_t{y} * p.width * 3], image.constScanLine(static_cast<int>(y)),
                    std::size_t{p.width} * 3);
    }
    return p;
}

QImage ToImage(const Picture& p) {
    QImage image(static_cast<int>(p.width), static_cast<int>(p.height), QImage::Format_RGB888);
    for (std::uint32_t y = 0; y < p.height; ++y) {
        std::memcpy(image.scanLine(static_cast<int>(y)), &p.rgb[std::size_t{y} * p.width * 3],
                    std::size_t{p.width} * 3);
    }
    return image;
}

QImage SourceImage() {
    const char* path = std::getenv("FIF_BENCH_PICTURE");
    Picture ppm;
    if (path && ReadPpm(path, ppm)) {
        return ToImage(ppm);
    }
    for (const char* name : {path, kPhotograph}) {
        if (name) {
            QImage image(QString::fromLocal8Bit(name));
            if (!image.isNull()) {
                return image;
            }
        }
    }
    return ToImage(MakePicture());
}

const Picture& BenchPicture() {
    static const Picture picture = FromImage(Fill(SourceImage(), kBenchWidth, kBenchHeight));
    return picture;
}

// The same picture as a 3840 x 2160 JPEG, as a camera or an editor would
// leave it for a 4K screen.
const QByteArray& Jpeg4k() {
    static const QByteArray bytes = [] {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        Fill(ToImage(BenchPicture()), 3840, 2160).save(&buffer, "JPEG", 90);
        return out;
    }();
    return bytes;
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

// range(0) threads, 0 for every core.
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
BENCHMARK(BM_FifEncode)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// The FIF drawn as the show draws it: into a new RGB32 image, as the JPEG
// reader's image is made inside the reader.
QImage DecodeImage(const std::vector<std::uint8_t>& bytes, std::uint32_t w, std::uint32_t h,
                   const fif::DecodeOptions& options, fif::Error& error) {
    if (w == 0 && h == 0) {
        fif::Info info;
        if ((error = fif::ReadInfo(bytes, info)) != fif::Error::kNone) {
            return {};
        }
        w = info.width;
        h = info.height;
    }
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    error = fif::DecodeInto(bytes, w, h, reinterpret_cast<std::uint32_t*>(image.bits()),
                            static_cast<std::size_t>(image.bytesPerLine()) / 4, options);
    return image;
}

// range(0) x range(1) (0 x 0: the picture's own size) on range(2) threads
// (0: every core). Each iteration also decodes the 4K JPEG, so the figure
// fif/jpeg compares two timings taken side by side on a shared machine;
// fif24_ms is the decode to packed RGB bytes, for the tool's path.
void BM_FifDecode(benchmark::State& state) {
    const auto& bytes = Encoded();
    const auto w = static_cast<std::uint32_t>(state.range(0));
    const auto h = static_cast<std::uint32_t>(state.range(1));
    fif::DecodeOptions options;
    options.threads = static_cast<int>(state.range(2));
    double fif_ms = 0;
    double fif24_ms = 0;
    double jpeg_ms = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        fif::Error error = fif::Error::kNone;
        const QImage drawn = DecodeImage(bytes, w, h, options, error);
        fif_ms += Milliseconds(start);
        if (error != fif::Error::kNone) {
            state.SkipWithError(fif::ErrorText(error));
            break;
        }
        benchmark::DoNotOptimize(drawn.constBits());
        start = Clock::now();
        auto result = fif::Decode(bytes, w, h, options);
        fif24_ms += Milliseconds(start);
        benchmark::DoNotOptimize(result.rgb.data());
        start = Clock::now();
        QByteArray jpeg = Jpeg4k();
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "JPEG");
        const QImage image = reader.read();
        jpeg_ms += Milliseconds(start);
        benchmark::DoNotOptimize(image.constBits());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["fif_ms"] = fif_ms / n;
    state.counters["fif24_ms"] = fif24_ms / n;
    state.counters["jpeg4k_ms"] = jpeg_ms / n;
    state.counters["fif/jpeg"] = jpeg_ms > 0 ? fif_ms / jpeg_ms : 0;
    state.counters["fif_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_FifDecode)
    ->ArgNames({"w", "h", "threads"})
    ->Args({3840, 2160, 1})
    ->Args({3840, 2160, 0})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 0})
    ->Args({0, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
