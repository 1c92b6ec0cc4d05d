// mirtea-fif: turns pictures into .FIF files and back, and tells what a
// .FIF file holds.

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fif/fif.h"

namespace {

// Status 2 marks a command line that could not be used; a job that was understood but failed
// returns 1 from its command.
int Usage() {
    std::fprintf(stderr,
                 "usage: mirtea-fif encode IN OUT.fif [--quality Q | --bpp B] [--threads N] "
                 "[--isometries]\n"
                 "       mirtea-fif decode IN.fif OUT.png [--size WxH]\n"
                 "       mirtea-fif info IN.fif\n");
    return 2;
}

bool ReadFile(const char* path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes beside the target and renames, so a failed write never leaves a
// torn file under the asked name.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string scratch = path + ".part";
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Small writes can sit in the stream's buffer; flushing pushes them out so that the test
        // below can see a full disk while the scratch file can still be dropped.
        out.flush();
        if (!out) {
            std::remove(scratch.c_str());
            return false;
        }
    }
    if (std::rename(scratch.c_str(), path.c_str()) != 0) {
        std::remove(scratch.c_str());
        return false;
    }
    return true;
}

// Takes the number only if strtod used the whole word: "80x" stops at the x and "" moves nowhere,
// so both fail. NaN fails the comparisons and infinity falls outside the bounds. value is written
// even on false, so it counts only on true.
bool ParseNumber(const char* text, double low, double high, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && value >= low && value <= high;
}

int Encode(int argc, char** argv) {
    if (argc < 4) {
        return Usage();
    }
    fif::EncodeOptions options;
    // Options start after IN and OUT. The bare switch is tested first, so it may stand last; any
    // other last word has no value after it and gets the usage text.
    for (int i = 4; i < argc; ++i) {
        const std::string_view arg = argv[i];
        double v = 0;
        if (arg == "--isometries") {
            options.isometries = true;
        } else if (i + 1 >= argc) {
            return Usage();
        } else if (arg == "--quality" && ParseNumber(argv[i + 1], 1, 100, v)) {
            // A fraction is cut off, so 80.9 becomes 80; the extra step of i passes over the value
            // just used.
            options.quality = static_cast<int>(v);
            ++i;
        } else if (arg == "--bpp" && ParseNumber(argv[i + 1], 0.01, 24, v)) {
            options.target_bpp = v;
            ++i;
        } else if (arg == "--threads" && ParseNumber(argv[i + 1], 1, 1024, v)) {
            options.threads = static_cast<int>(v);
            ++i;
        } else {
            std::fprintf(stderr, "mirtea-fif: bad option or value: %s\n", argv[i]);
            return 2;
        }
    }
    QImageReader reader(QString::fromLocal8Bit(argv[2]));
    reader.setAutoTransform(true);
    // Zero lifts Qt's limit on the memory one image may take, which could otherwise refuse very
    // large pictures.
    reader.setAllocationLimit(0);
    QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "mirtea-fif: cannot read %s: %s\n", argv[2],
                     reader.errorString().toLocal8Bit().constData());
        return 1;
    }
    // For true-colour formats this looks at the pixels, so a colour file with equal red, green and
    // blue throughout is stored with one channel.
    const bool grey = image.isGrayscale();
    image = image.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    const int channels = grey ? 1 : 3;
    const std::uint32_t w = static_cast<std::uint32_t>(image.width());
    const std::uint32_t h = static_cast<std::uint32_t>(image.height());
    // QImage pads each row to a multiple of four bytes, while the encoder gets rows without gaps:
    // five colour pixels are 15 bytes here but 16 in the image. Widening w first keeps the
    // products from wrapping at 32 bits.
    std::vector<std::uint8_t> pixels(std::size_t{w} * h * channels);
    for (std::uint32_t y = 0; y < h; ++y) {
        const uchar* line = image.constScanLine(static_cast<int>(y));
        std::copy(line, line + std::size_t{w} * channels, &pixels[std::size_t{y} * w * channels]);
    }
    // Frees the image, whose pixels are now copied, so that encoding does not hold both at once.
    image = QImage();

    const auto start = std::chrono::steady_clock::now();
    // Starting at -1 makes the first call print even at 0%; later calls print only when the whole
    // percentage changes, so 0.501 and 0.509 both give 50 and print once.
    int shown = -1;
    options.progress = [&shown](double f) {
        const int percent = static_cast<int>(f * 100);
        if (percent != shown) {
            shown = percent;
            std::fprintf(stderr, "\rencoding %3d%%", percent);
        }
    };
    const fif::EncodeResult result = fif::Encode(pixels, w, h, channels, options);
    std::fprintf(stderr, "\n");
    if (result.error != fif::Error::kNone) {
        std::fprintf(stderr, "mirtea-fif: cannot encode %s: %s\n", argv[2],
                     fif::ErrorText(result.error));
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WriteFile(argv[3], result.bytes)) {
        std::fprintf(stderr, "mirtea-fif: cannot write %s\n", argv[3]);
        return 1;
    }
    // Bits per pixel are the bytes times eight over the pixel count: 38400 bytes for 640x480 give
    // 307200 / 307200 = 1.000. The leading 1.0 makes the product a double before w and h could
    // wrap at 32 bits.
    std::fprintf(stderr, "%ux%u %s, %zu bytes, %.3f bpp, %.2f s\n", w, h, grey ? "grey" : "colour",
                 result.bytes.size(), result.bytes.size() * 8.0 / (double{1.0} * w * h), seconds);
    return 0;
}

bool ParseSize(const char* text, std::uint32_t& w, std::uint32_t& h) {
    unsigned long a = 0;
    unsigned long b = 0;
    char x = 0;
    char tail = 0;
    // "640x480" fills three fields; a fourth means text after the height, as in "640x480p", and
    // "640x" fills only two, so both fail. The upper bounds are checked before narrowing, and w
    // and h are written only on success.
    if (std::sscanf(text, "%lu%c%lu%c", &a, &x, &b, &tail) != 3 || x != 'x' || a == 0 || b == 0 ||
        a > fif::kMaxDimension || b > fif::kMaxDimension) {
        return false;
    }
    w = static_cast<std::uint32_t>(a);
    h = static_cast<std::uint32_t>(b);
    return true;
}

int Decode(int argc, char** argv) {
    if (argc != 4 && argc != 6) {
        return Usage();
    }
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    if (argc == 6 && (std::string_view(argv[4]) != "--size" || !ParseSize(argv[5], w, h))) {
        std::fprintf(stderr, "mirtea-fif: --size wants WIDTHxHEIGHT, each 1 to %u\n",
                     fif::kMaxDimension);
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(argv[2], bytes)) {
        std::fprintf(stderr, "mirtea-fif: cannot read %s\n", argv[2]);
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    const fif::DecodeResult picture = fif::Decode(bytes, w, h);
    if (picture.error != fif::Error::kNone) {
        std::fprintf(stderr, "mirtea-fif: cannot decode %s: %s\n", argv[2],
                     fif::ErrorText(picture.error));
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    QImage image(static_cast<int>(picture.width), static_cast<int>(picture.height),
                 QImage::Format_RGB888);
    // The decoder's rows follow each other at width * 3 bytes, but image rows start on four-byte
    // boundaries, so copying the block in one go would shear pictures whose width is not a
    // multiple of four.
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        std::copy_n(&picture.rgb[std::size_t{y} * picture.width * 3], picture.width * 3,
                    image.scanLine(static_cast<int>(y)));
    }
    const std::string out = argv[3];
    const std::string scratch = out + ".part";
    QImageWriter writer(QString::fromLocal8Bit(scratch.c_str()));
    // The scratch name hides the format, so it comes from the asked name.
    writer.setFormat("png");
    // A dot counts only in the last part of the path: "out.d/pic" has a slash after it and stays
    // PNG, while "pic.JPG" gives "jpg".
    const std::size_t dot = out.rfind('.');
    if (dot != std::string::npos && out.find('/', dot) == std::string::npos) {
        writer.setFormat(QByteArray::fromStdString(out.substr(dot + 1)).toLower());
    }
    // The rename runs only after the write succeeds, and either failure drops the scratch file.
    if (!writer.write(image) || std::rename(scratch.c_str(), out.c_str()) != 0) {
        std::remove(scratch.c_str());
        std::fprintf(stderr, "mirtea-fif: cannot write %s: %s\n", argv[3],
                     writer.errorString().toLocal8Bit().constData());
        return 1;
    }
    std::fprintf(stderr, "%ux%u in %.1f ms\n", picture.width, picture.height, seconds * 1000);
    return 0;
}

int Info(int argc, char** argv) {
    if (argc != 3) {
        return Usage();
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(argv[2], bytes)) {
        std::fprintf(stderr, "mirtea-fif: cannot read %s\n", argv[2]);
        return 1;
    }
    fif::Info info;
    if (const fif::Error e = fif::ReadInfo(bytes, info); e != fif::Error::kNone) {
        std::fprintf(stderr, "mirtea-fif: %s: %s\n", argv[2], fif::ErrorText(e));
        return 1;
    }
    // file_bytes is the length ReadInfo reports, not the length read from disk, and the bits per
    // pixel rest on it; a value larger than what was read adds the closing note.
    std::printf("%s: FIF version %d, %ux%u, %s, %zu bytes, %.3f bpp%s\n", argv[2], info.version,
                info.width, info.height, info.channels == 1 ? "grey" : "colour", info.file_bytes,
                info.file_bytes * 8.0 / (double{1.0} * info.width * info.height),
                info.file_bytes > bytes.size() ? " (file is shorter than that)" : "");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    const std::string_view command = argv[1];
    // Image plugins are found through the application object; pictures
    // need no window system.
    QCoreApplication app(argc, argv);
    if (command == "encode") {
        return Encode(argc, argv);
    }
    if (command == "decode") {
        return Decode(argc, argv);
    }
    if (command == "info") {
        return Info(argc, argv);
    }
    return Usage();
}
