// Feeds arbitrary bytes to both picture decoders as a file and checks what
// they hand back: a bitmap a surface may hold, a packed DIB whose header
// agrees with its block's size, and the same answer from both.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QByteArray>
#include <QImageReader>
#include <QList>
#include <QtGlobal>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/companion.h"
#include "win16/gdi/dib.h"
#include "win16/gdi/gdi_types.h"
#include "win16/gdi/object_calls.h"
#include "win16/gdi/surface.h"
#include "win16/kernel/global_memory.h"
#include "win16/user/system_metrics.h"

namespace {

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "picture decoder invariant broken: %s\n", what);
        std::abort();
    }
}

// One input file for every run, in memory-backed storage when there is some.
const std::string& InputPath() {
    static const std::string path = [] {
        std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/mirtea-fuzz-XXXXXX";
        Check(mkdtemp(pattern.data()) != nullptr, "scratch directory");
        static std::string scratch = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratch, ignored);
        });
        return pattern + "/input.bmp";
    }();
    return path;
}

void WriteInput(const std::uint8_t* data, std::size_t size) {
    const int fd = open(InputPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Check(fd >= 0, "open the input file");
    Check(size == 0 || write(fd, data, size) == static_cast<ssize_t>(size), "write the input file");
    close(fd);
}

// The DIB's bit count, 0 for none; checks its header against its block.
int CheckDib(HGLOBAL block) {
    if (block == 0)
        return 0;
    const DWORD size = GlobalSize(block);
    const auto* base = static_cast<const std::uint8_t*>(GlobalLock(block));
    Check(base != nullptr && size >= sizeof(BITMAPINFOHEADER), "a DIB block holds its header");
    BITMAPINFOHEADER header;
    std::memcpy(&header, base, sizeof header);
    Check(header.biSize == sizeof header && header.biPlanes == 1 && header.biCompression == BI_RGB,
          "DIB header fields");
    Check(header.biBitCount == 8 || header.biBitCount == 32, "DIB bit count");
    Check(header.biWidth > 0 && header.biHeight != 0, "DIB sides");
    const std::uint64_t rows =
        std::uint64_t(header.biHeight < 0 ? -std::int64_t(header.biHeight) : header.biHeight);
    const std::uint64_t row_bytes =
        (std::uint64_t(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    const std::uint64_t table = header.biBitCount == 8 ? 256 : 0;
    Check(header.biClrUsed == table, "DIB colour count");
    Check(header.biSizeImage == row_bytes * rows, "DIB image size");
    Check(std::uint64_t(size) == sizeof header + table * sizeof(RGBQUAD) + row_bytes * rows,
          "DIB block size");
    Check(win16::gdi::Surface::SizeAllowed(win16::gdi::PixelFormat::Xrgb32, header.biWidth,
                                           int(rows)),
          "DIB sides within a surface");
    // Reading the last byte finds a block shorter than its header says.
    volatile std::uint8_t last = base[size - 1];
    (void)last;
    GlobalUnlock(block);
    Check(GlobalFree(block) == 0, "free the DIB");
    return header.biBitCount;
}

// Only this file is built for coverage: Qt and its readers are not. So what
// the readers made of an input is told to the fuzzer through calls here, one
// function per feature, and an input that reaches a new format, a new size
// class or a new outcome is kept.
volatile int feature_sink;
template <int N>
void Feature() {
    feature_sink = N;
}
template <std::size_t... N>
constexpr auto FeatureTable(std::index_sequence<N...>) {
    return std::array<void (*)(), sizeof...(N)>{&Feature<int(N)>...};
}
constexpr auto kFeatures = FeatureTable(std::make_index_sequence<96>());
void Mark(std::size_t feature) {
    kFeatures[feature % kFeatures.size()]();
}

// The format Qt tells from the content, the size its header claims, and
// whether decoding worked, each to a feature of its own.
void MarkOutcome(const char* path, bool decoded, int dib_bits) {
    QImageReader reader{QString::fromUtf8(path)};
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    Mark(std::size_t(formats.indexOf(format) + 1));  // 0..~30
    const QSize size = reader.size();
    if (size.isValid()) {
        Mark(32 + std::size_t(std::bit_width(unsigned(size.width())) / 2));   // 32..48
        Mark(49 + std::size_t(std::bit_width(unsigned(size.height())) / 2));  // 49..65
    }
    Mark(decoded ? (dib_bits == 8 ? 70 : 71) : 72);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Qt's readers report every flaw of a damaged file; thousands of runs a
    // second would bury the fuzzer's own output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // A small screen, so large pictures take the reduced and fitted paths.
    win16::SetScreenSize(640, 480);
    // The plugins come from Qt's plugin folder at run time; without them the
    // fuzzer would only see Qt's built-in formats.
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const char* format : {"jpeg", "gif", "tiff", "webp"})
        if (!formats.contains(format)) {
            std::fprintf(stderr, "the Qt image plugin for %s did not load\n", format);
            std::abort();
        }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteInput(data, size);
    const char* path = InputPath().c_str();

    HPALETTE palette = 0;
    const HBITMAP bitmap = PxLoadBitmapFile(path, &palette);
    if (bitmap != 0) {
        BITMAP info{};
        Check(GetObject(bitmap, sizeof info, &info) == int(sizeof info), "bitmap info");
        Check(win16::gdi::Surface::SizeAllowed(win16::gdi::PixelFormat::Xrgb32, info.bmWidth,
                                               info.bmHeight),
              "bitmap sides within a surface");
        Check(DeleteObject(bitmap) != 0, "free the bitmap");
    } else {
        Check(palette == 0, "no palette without a bitmap");
    }
    if (palette != 0)
        Check(DeleteObject(palette) != 0, "free the palette");

    HPALETTE dib_palette = 0;
    const int dib_bits = CheckDib(PxDecodeFractal(path, &dib_palette, 0));
    Check((dib_bits != 0) == (bitmap != 0), "both decoders agree");
    if (dib_palette != 0)
        Check(DeleteObject(dib_palette) != 0, "free the DIB palette");
    MarkOutcome(path, bitmap != 0, dib_bits);
    return 0;
}
