// Decoding a 24-megapixel photo (6000 x 4000, quality 90): Qt's plain
// full-size decode against both picture decoders on a 3840 x 2160 and a
// 1920 x 1080 screen. Each case reports its median and, as peak_rss_MiB, how
// far the process's peak resident size has risen above what it was when the
// first case began; run one case per process (--benchmark_filter) for that
// case's own figure, as the peak only rises. BM_StageOtherFormats stages the
// photo's PNG, WebP and fractal forms. BM_StagingAgainstLibjpeg puts the
// show's staging of the photo beside libjpeg's own scaled decode of it, timed
// in the same iterations, and reports their ratio.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/libjpeg_reduced_decode.h"
#include "engine/engine_state.h"
#include "engine/offline_show.h"
#include "engine/read_next_entry.h"
#include "engine/show_position.h"
#include "engine/stage_picture.h"
#include "fif/fif.h"
#include "platform/companion.h"
#include "platform/picture_reader.h"
#include "platform/smooth_scale.h"
#include "resources/string_ids.h"
#include "resources/string_table.h"
#include "settings/effect_table.h"
#include "settings/picture_list.h"
#include "settings/program.h"
#include "settings/resource_texts.h"
#include "settings/settings.h"
#include "win16/gdi/object_calls.h"
#include "win16/kernel/global_memory.h"
#include "win16/kernel/profile.h"
#include "win16/kernel/string_resource.h"
#include "win16/user/system_metrics.h"
#include "win16/user/window_dc.h"

namespace {

constexpr const char* kPhoto = "/tmp/mirtea-bench-photo-6000x4000-q90.jpg";

// Smooth shading, hard edges and sensor-like noise, so the file is as
// costly to decode as a camera's (about 7.5 MB).
void MakePhotoOnce() {
    if (QFile::exists(kPhoto))
        return;
    const int w = 6000;
    const int h = 4000;
    QImage image(w, h, QImage::Format_RGB32);
    std::mt19937 random(1);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double fy = double(y) / h;
        for (int x = 0; x < w; ++x) {
            const double fx = double(x) / w;
            const int noise = int(random() % 24) - 12;
            const int r = int(128 + 90 * std::sin(fx * 9 + fy * 3) + 20 * std::sin(x * 0.05));
            const int g =
                int(110 + 80 * std::cos(fx * 4 - fy * 7) + ((x / 300 + y / 200) % 2 ? 25 : -25));
            const int b = int(140 + 70 * std::sin(fx * fy * 20 + std::sin(y * 0.02)));
            row[x] = qRgb(std::clamp(r + noise, 0, 255), std::clamp(g + noise, 0, 255),
                          std::clamp(b + noise, 0, 255));
        }
    }
    image.save(kPhoto, "JPEG", 90);
}

long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

template <typename Decode>
void Run(benchmark::State& state, Decode decode) {
    MakePhotoOnce();
    static const long before = PeakRssKiB();
    win16::SetScreenSize(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        decode(state);
    state.counters["peak_rss_MiB"] = double(PeakRssKiB() - before) / 1024.0;
    win16::SetScreenSize(640, 480);
}

void BM_PictureDecodePlainQt(benchmark::State& state) {
    Run(state, [](benchmark::State& s) {
        QImage image = QImageReader(kPhoto).read();
        if (image.isNull())
            s.SkipWithError("the photo did not decode");
        benchmark::DoNotOptimize(image.constBits());
    });
}

void BM_PictureDecodeLoadBitmapFile(benchmark::State& state) {
    Run(state, [](benchmark::State& s) {
        const HBITMAP bitmap = PxLoadBitmapFile(kPhoto, nullptr);
        if (bitmap == 0)
            s.SkipWithError("no bitmap");
        DeleteObject(bitmap);
    });
}

void BM_PictureDecodeDecodeFractal(benchmark::State& state) {
    Run(state, [](benchmark::State& s) {
        const HGLOBAL block = PxDecodeFractal(kPhoto, nullptr, 0);
        if (block == 0)
            s.SkipWithError("no DIB");
        GlobalFree(block);
    });
}

// A settings directory of its own holding a list of the one picture, as the
// show reads it; the photo unless told another.
void StorePhotoList(const char* picture = kPhoto) {
    static bool made = false;
    if (!made) {
        made = true;
        static char scratch[] = "/tmp/mirtea-bench-settings-XXXXXX";
        if (mkdtemp(scratch) == nullptr)
            return;
        setenv("XDG_CONFIG_HOME", scratch, 1);
        win16::RegisterStringTable(win16::ProgramModule(), resources::StringTable());
        ProgramInstance = win16::ProgramModule();
        LoadString(ProgramInstance, resources::IDS_PRODUCT_NAME, ProductName, sizeof ProductName);
        LoadResourceTexts();
    }
    char key[KeyNameSize];
    FormatEntryKey(1, key, sizeof key);
    char effect[EffectNameSize];
    LoadEffectName(EffectStraight, effect, sizeof effect);
    const std::string value = std::string(picture) + "," + effect;
    WritePrivateProfileString(SettingsSection, key, value.c_str(), SettingsFile);
}

// What the show does with a picture between the hold before it and its first
// frame: the read-ahead decodes it, staging fits it into the SourceSurface.
void ReadAndStage(benchmark::State& s, const OfflineShow& show) {
    PictureCount = 1;
    NextIndex = 1;
    if (ReadNextEntry() != 0)
        s.SkipWithError("the photo was not read");
    const HDC screen = GetDC(show.Window());
    if (StagePicture(show.Window(), screen, Engine.CurrentEffect) != 0)
        s.SkipWithError("the photo was not staged");
    ReleaseDC(show.Window(), screen);
}

void BM_ReadNextEntryAndStagePicture(benchmark::State& state) {
    StorePhotoList();
    OfflineShow show(int(state.range(0)), int(state.range(1)));
    Run(state, [&](benchmark::State& s) { ReadAndStage(s, show); });
}

// The photo at 3000 x 2000 in the show's other formats, made once: PNG and
// WebP through Qt's readers, and a fractal picture (1500 x 1000, as its
// encoding takes seconds) through the show's own decoder.
const char* OtherPicture(int format) {
    static const char* const kPaths[] = {"/tmp/mirtea-bench-photo-3000x2000.png",
                                         "/tmp/mirtea-bench-photo-3000x2000.webp",
                                         "/tmp/mirtea-bench-photo-1500x1000.FIF"};
    const char* path = kPaths[format];
    if (QFile::exists(path))
        return path;
    MakePhotoOnce();
    const QImage photo = QImage(kPhoto).convertToFormat(QImage::Format_RGB888);
    if (format < 2) {
        photo.scaled(3000, 2000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(path, format == 0 ? "PNG" : "WEBP", 90);
        return path;
    }
    const QImage small = photo.scaled(1500, 1000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < small.height(); ++y)
        rgb.insert(rgb.end(), small.constScanLine(y), small.constScanLine(y) + small.width() * 3);
    fif::EncodeOptions options;
    options.quality = 60;
    const fif::EncodeResult encoded =
        fif::Encode(rgb, std::uint32_t(small.width()), std::uint32_t(small.height()), 3, options);
    QFile out(path);
    if (encoded.error == fif::Error::kNone && out.open(QIODevice::WriteOnly))
        out.write(reinterpret_cast<const char*>(encoded.bytes.data()),
                  qint64(encoded.bytes.size()));
    return path;
}

// range(2): 0 PNG, 1 WebP, 2 fractal.
void BM_StageOtherFormats(benchmark::State& state) {
    StorePhotoList(OtherPicture(int(state.range(2))));
    OfflineShow show(int(state.range(0)), int(state.range(1)));
    Run(state, [&](benchmark::State& s) { ReadAndStage(s, show); });
    StorePhotoList();
}

// The yardstick for staging: the file read, reduced by libjpeg and smoothly
// scaled to the fitted size.
bool LibjpegStaging(QSize screen) {
    QFile file(kPhoto);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QImage reduced;
    if (!LibjpegReducedDecode(bytes, screen, &reduced))
        return false;
    const QSize fitted = platform::FittedSize(reduced.width(), reduced.height(), screen);
    const QImage fitted_image = platform::SmoothlyScaled(std::move(reduced), fitted);
    benchmark::DoNotOptimize(fitted_image.constBits());
    return !fitted_image.isNull();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The CPU time of the whole process, its threads included (Qt's smooth
// scaling has helpers), and none of the time other processes on the same
// core took from it.
double ProcessCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Both in every iteration, so the ratio compares them under the same load.
// ratio is of elapsed time; cpu_ratio of CPU time, steadier on a busy core.
void BM_StagingAgainstLibjpeg(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto milliseconds = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    StorePhotoList();
    const QSize screen(int(state.range(0)), int(state.range(1)));
    OfflineShow show(screen.width(), screen.height());
    std::vector<double> staging;
    std::vector<double> anchor;
    std::vector<double> staging_cpu;
    std::vector<double> anchor_cpu;
    Run(state, [&](benchmark::State& s) {
        const auto start = Clock::now();
        const double start_cpu = ProcessCpuMilliseconds();
        ReadAndStage(s, show);
        const auto staged = Clock::now();
        const double staged_cpu = ProcessCpuMilliseconds();
        if (!LibjpegStaging(screen))
            s.SkipWithError("libjpeg did not decode the photo");
        staging.push_back(milliseconds(staged - start));
        anchor.push_back(milliseconds(Clock::now() - staged));
        staging_cpu.push_back(staged_cpu - start_cpu);
        anchor_cpu.push_back(ProcessCpuMilliseconds() - staged_cpu);
    });
    const double ours = Median(staging);
    const double theirs = Median(anchor);
    state.counters["staging_ms"] = ours;
    state.counters["libjpeg_ms"] = theirs;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    const double ours_cpu = Median(staging_cpu);
    const double theirs_cpu = Median(anchor_cpu);
    state.counters["cpu_ratio"] = theirs_cpu > 0 ? ours_cpu / theirs_cpu : 0;
}

void Screens(benchmark::internal::Benchmark* b) {
    b->Args({3840, 2160})->Args({1920, 1080});
    b->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_PictureDecodePlainQt)
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PictureDecodeLoadBitmapFile)->Apply(Screens);
BENCHMARK(BM_PictureDecodeDecodeFractal)->Apply(Screens);
BENCHMARK(BM_ReadNextEntryAndStagePicture)->Apply(Screens);
BENCHMARK(BM_StageOtherFormats)
    ->ArgNames({"w", "h", "png_webp_fif"})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StagingAgainstLibjpeg)
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

}  // namespace
