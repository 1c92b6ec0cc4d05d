#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/picture_reader.h"
#include "tests/platform/picture_decode_builders.h"
#include "tests/platform/picture_decode_fixture.h"
#include "win16/kernel/cp932.h"
#include "win16/user/system_metrics.h"

namespace {

using test::Bytes;
using test::DecodeBoth;
using test::Decoded;

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);
const std::vector<QRgb> kFour = {kRed, kGreen, kBlue, kWhite};

// Red, green, blue and white quarters, so a turned or mirrored picture shows.
QImage Quarters(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(row, row + w / 2, kFour[std::size_t((y >= h / 2) * 2)]);
        std::fill(row + w / 2, row + w, kFour[std::size_t((y >= h / 2) * 2 + 1)]);
    }
    return image;
}

QImage QuartersIndexed(int w, int h) {
    QImage image(w, h, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(kFour.begin(), kFour.end()));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, uint((y >= h / 2) * 2 + (x >= w / 2)));
    return image;
}

int Distance(std::uint32_t a, QRgb b) {
    return std::abs(int((a >> 16) & 0xFF) - qRed(b)) + std::abs(int((a >> 8) & 0xFF) - qGreen(b)) +
           std::abs(int(a & 0xFF) - qBlue(b));
}

// The centres of the four quarters hold these colours.
void ExpectQuarters(const Decoded& d, const std::vector<QRgb>& colours, int tolerance,
                    const std::string& what) {
    ASSERT_TRUE(d.picture) << what;
    const int xs[2] = {d.width / 4, d.width * 3 / 4};
    const int ys[2] = {d.height / 4, d.height * 3 / 4};
    for (int q = 0; q < 4; ++q)
        EXPECT_LE(Distance(d.At(xs[q % 2], ys[q / 2]), colours[std::size_t(q)]), tolerance)
            << what << " quarter " << q << " " << std::hex << d.At(xs[q % 2], ys[q / 2]);
}

// image as a progressive JPEG, whose decoder holds every coefficient.
Bytes Progressive(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.setQuality(90);
    EXPECT_TRUE(writer.write(image));
    return bytes.toStdString();
}

class PictureDecodersTest : public ::testing::Test {
protected:
    void SetUp() override { win16::SetScreenSize(1024, 768); }
    void TearDown() override { win16::SetScreenSize(640, 480); }

    std::string Write(const std::string& name, const Bytes& bytes) const {
        const std::string path = dir_.Path(name);
        test::WriteBytes(path, bytes);
        return path;
    }
    Bytes Saved(const QImage& image, const char* format, int quality = -1) const {
        return test::Encoded(image, format, dir_.Path(std::string("saved.") + format), quality);
    }
    // Every format the show takes, each a 64 x 48 picture of quarters.
    std::map<std::string, Bytes> Fixtures() const {
        const QImage quarters = Quarters(64, 48);
        return {{"1.bmp", test::Bmp(quarters, 1, {qRgb(0, 0, 0), kWhite})},
                {"4.bmp", test::Bmp(quarters, 4, kFour)},
                {"8.bmp", test::Bmp(quarters, 8, kFour)},
                {"24.bmp", test::Bmp(quarters, 24)},
                {"32.bmp", test::Bmp(quarters, 32)},
                {"rgb.png", Saved(quarters, "png")},
                {"indexed.png", Saved(QuartersIndexed(64, 48), "png")},
                {"q.jpg", Saved(quarters, "jpeg", 90)},
                {"q.gif", test::Gif(64, 48, {Indices()}, kFour)},
                {"q.tif", Saved(quarters, "tiff")},
                {"q.webp", Saved(quarters, "webp", 90)},
                {"rle8.bmp", test::BmpRle8(quarters, kFour)},
                {"q.ico", Saved(quarters, "ico")},
                {"q.ppm", Saved(quarters, "ppm")},
                {"q.pgm", Saved(quarters, "pgm")},
                {"q.pbm", Saved(quarters, "pbm")},
                {"q.xpm", Saved(quarters, "xpm")},
                {"q.xbm", Saved(quarters, "xbm")},
                {"q.wbmp", Saved(quarters, "wbmp")}};
    }
    static std::vector<int> Indices() {
        std::vector<int> indices;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                indices.push_back((y >= 24) * 2 + (x >= 32));
        return indices;
    }

    test::ScratchDir dir_;
};

TEST_F(PictureDecodersTest, EveryFormatDecodesWithItsColours) {
    // The nearest of black and white: only white stays white.
    const std::vector<QRgb> mono = {qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0), kWhite};
    struct Expect {
        std::vector<QRgb> colours;
        int tolerance;
        std::size_t palette;  // entries handed along; 0 for none
    };
    const std::map<std::string, Expect> expected = {
        {"1.bmp", {mono, 0, 0}},        {"4.bmp", {kFour, 0, 4}},   {"8.bmp", {kFour, 0, 4}},
        {"24.bmp", {kFour, 0, 0}},      {"32.bmp", {kFour, 0, 0}},  {"rgb.png", {kFour, 0, 0}},
        {"indexed.png", {kFour, 0, 4}}, {"q.jpg", {kFour, 40, 0}},  {"q.gif", {kFour, 0, 0}},
        {"q.tif", {kFour, 0, 0}},       {"q.webp", {kFour, 60, 0}}, {"rle8.bmp", {kFour, 0, 4}},
        {"q.ico", {kFour, 0, 0}},       {"q.ppm", {kFour, 0, 0}}};
    for (const auto& [name, bytes] : Fixtures()) {
        if (!expected.contains(name)) {
            // Grey and two-tone formats: the size is what tells.
            const Decoded d = DecodeBoth(Write(name, bytes));
            EXPECT_TRUE(d.picture && d.width == 64 && d.height == 48) << name;
            continue;
        }
        const Expect& e = expected.at(name);
        const Decoded d = DecodeBoth(Write(name, bytes));
        ASSERT_TRUE(d.picture) << name;
        EXPECT_EQ(d.width, 64) << name;
        EXPECT_EQ(d.height, 48) << name;
        ExpectQuarters(d, e.colours, e.tolerance, name);
        ASSERT_EQ(d.palette.size(), e.palette) << name;
        EXPECT_EQ(d.dib_bits, e.palette ? 8 : 32) << name;
        for (std::size_t i = 0; i < e.palette; ++i)
            EXPECT_EQ(qRgb(d.palette[i].peRed, d.palette[i].peGreen, d.palette[i].peBlue),
                      e.colours[i])
                << name << " entry " << i;
    }
}

// The file name says nothing: a PNG under another format's name, or in a
// dotted directory, still shows.
TEST_F(PictureDecodersTest, ContentDecidesNotTheName) {
    const Bytes png = Saved(Quarters(64, 48), "png");
    ASSERT_EQ(mkdir(dir_.Path(".hidden").c_str(), 0700), 0);
    for (const char* name : {"photo.jpg", "photo.FIF", "photo.BMP", "noname", ".hidden/x.gif"}) {
        const Decoded d = DecodeBoth(Write(name, png));
        ExpectQuarters(d, kFour, 0, name);
    }
}

TEST_F(PictureDecodersTest, GifGivesItsFirstFrame) {
    const std::vector<int> red(64 * 48, 0);
    const std::vector<int> blue(64 * 48, 2);
    const Decoded d = DecodeBoth(Write("anim.gif", test::Gif(64, 48, {red, blue}, kFour)));
    ExpectQuarters(d, {kRed, kRed, kRed, kRed}, 0, "first frame");
}

TEST_F(PictureDecodersTest, Cp932PathWithJapaneseNames) {
    std::string dir_cp932;
    std::string file_cp932;
    ASSERT_TRUE(win16::Utf8ToCp932(dir_.Root() + "/写真", dir_cp932));
    ASSERT_TRUE(win16::Utf8ToCp932(dir_.Root() + "/写真/花火ー表.png", file_cp932));
    ASSERT_EQ(mkdir((dir_.Root() + "/写真").c_str(), 0700), 0);
    test::WriteBytes(dir_.Root() + "/写真/花火ー表.png", Saved(Quarters(64, 48), "png"));
    ExpectQuarters(DecodeBoth(file_cp932), kFour, 0, "cp932 path");
    // The UTF-8 spelling is not code page 932 and names no file here.
    EXPECT_FALSE(DecodeBoth(dir_.Root() + "/写真/花火ー表.png").picture);
    // Bytes with no Unicode form are refused, not guessed.
    EXPECT_FALSE(DecodeBoth(dir_cp932 + "/\x85\x40.png").picture);
}

TEST_F(PictureDecodersTest, WhatIsNoPictureGivesZero) {
    std::vector<std::string> paths = {
        dir_.Path("missing.png"),
        dir_.Root(),
        Write("empty.png", ""),
        Write("text.jpg", "just some words, no picture here\n"),
        Write("noise.bmp", Bytes(4096, '\x5A')),
        Write("drawing.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='48'>"
              "<text x='1' y='20'>hello</text></svg>"),
        "",
    };
    ASSERT_EQ(mkfifo(dir_.Path("pipe.png").c_str(), 0600), 0);
    paths.push_back(dir_.Path("pipe.png"));  // would block a reader for ever
    if (geteuid() != 0) {
        const std::string locked = Write("locked.png", Saved(Quarters(8, 8), "png"));
        ASSERT_EQ(chmod(locked.c_str(), 0), 0);
        paths.push_back(locked);
    }
    for (const auto& path : paths)
        EXPECT_FALSE(DecodeBoth(path).picture) << path;
    EXPECT_EQ(PxLoadBitmapFile(nullptr, nullptr), 0);
    EXPECT_EQ(PxDecodeFractal(nullptr, nullptr, 0), 0);
}

// Cut short, bytes flipped or zeroed: each gives 0 or a picture of a sane
// size (DecodeBoth checks the sizes and the DIB), never a crash.
TEST_F(PictureDecodersTest, DamagedFilesNeverCrash) {
    for (const auto& [name, bytes] : Fixtures()) {
        std::vector<Bytes> variants;
        for (std::size_t cut : {std::size_t(1), std::size_t(4), std::size_t(12), std::size_t(30),
                                bytes.size() / 4, bytes.size() / 2, bytes.size() - 1})
            variants.push_back(bytes.substr(0, cut));
        for (std::size_t at = 2; at < bytes.size(); at += bytes.size() / 9 + 1) {
            Bytes flipped = bytes;
            flipped[at] = char(~flipped[at]);
            variants.push_back(flipped);
            Bytes zeroed = bytes;
            std::fill_n(zeroed.begin() + std::ptrdiff_t(at),
                        std::min<std::size_t>(16, bytes.size() - at), '\0');
            variants.push_back(zeroed);
        }
        for (std::size_t i = 0; i < variants.size(); ++i)
            DecodeBoth(Write("damaged-" + name, variants[i]));
    }
}

// Qt hands back the pixels a BMP leaves out as whatever memory held; such a
// file is refused rather than shown with noise.
TEST_F(PictureDecodersTest, BmpsThatLeavePixelsUnsetGiveZero) {
    const QImage quarters = Quarters(64, 48);
    const Bytes full = test::Bmp(quarters, 24);
    const Bytes rle = test::BmpRle8(quarters, kFour);
    Bytes skipping = rle;
    // The first row's second run becomes a skip of 32 pixels to the right.
    const std::size_t runs = skipping.size() - 48 * 6 - 2;
    skipping.replace(runs + 2, 2, Bytes("\0\2", 2));
    skipping.insert(runs + 4, Bytes("\x20\0", 2));
    EXPECT_TRUE(DecodeBoth(Write("full.bmp", full)).picture);
    EXPECT_FALSE(DecodeBoth(Write("short.bmp", full.substr(0, full.size() - 1))).picture);
    EXPECT_TRUE(DecodeBoth(Write("rle.bmp", rle)).picture);
    EXPECT_FALSE(DecodeBoth(Write("rle-short.bmp", rle.substr(0, rle.size() - 40))).picture);
    EXPECT_FALSE(DecodeBoth(Write("rle-skip.bmp", skipping)).picture);
    // A header of nothing but 'F's: sides and bit count far beyond any picture.
    EXPECT_FALSE(DecodeBoth(Write("absurd.bmp", "BM" + Bytes(54, 'F'))).picture);
}

// A JPEG cut short comes back whole, its missing rows grey: Qt reports no
// error for it and the show takes it as a picture.
TEST_F(PictureDecodersTest, TruncatedJpegShowsWhatArrived) {
    const Bytes jpeg = Saved(Quarters(256, 256), "jpeg", 90);
    const Decoded d = DecodeBoth(Write("cut.jpg", jpeg.substr(0, jpeg.size() * 3 / 4)));
    ASSERT_TRUE(d.picture);
    EXPECT_EQ(d.width, 256);
    EXPECT_EQ(d.height, 256);
    EXPECT_LE(Distance(d.At(64, 64), kRed), 40);
}

// Headers that claim pictures far beyond any memory: 0, at once.
TEST_F(PictureDecodersTest, AbsurdDeclaredSizesGiveZeroQuickly) {
    const QImage small = Quarters(16, 16);
    const Bytes jpeg = Saved(small, "jpeg", 90);
    const std::vector<int> one(1, 1);
    const std::map<std::string, Bytes> cases = {
        {"huge.bmp", test::Bmp(small, 24, {}, 64000, 64000)},
        {"large.bmp", test::Bmp(small, 24, {}, 16000, 16000)},
        {"wide.bmp", test::Bmp(small, 24, {}, 2000000000, 1)},
        {"huge.png", test::PngClaiming(64000, 64000)},
        {"wide.png", test::PngClaiming(0x7FFFFFFF, 1)},
        {"large.png", test::PngClaiming(16000, 16000)},
        {"huge.gif", test::Gif(1, 1, {one}, kFour, 65535, 65535)},
        {"huge.tif", test::TiffClaiming(64000, 64000)},
        {"large.tif", test::TiffClaiming(16000, 16000)},
        {"huge.webp", test::WebpClaiming(1 << 24, 1 << 24)},
        {"huge.jpg", test::WithJpegSides(jpeg, 65000, 65000)},
    };
    for (const auto& [name, bytes] : cases) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(DecodeBoth(Write(name, bytes)).picture) << name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << name;
    }
    // Within the limit but with no data behind it: a grey picture, at a
    // reduced size, in bounded time.
    const auto start = std::chrono::steady_clock::now();
    const Decoded d = DecodeBoth(Write("large.jpg", test::WithJpegSides(jpeg, 16000, 16000)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    if (d.picture) {
        EXPECT_EQ(d.width, 2000);
    }
}

// A field of /proc/self/status in KiB ("VmHWM", the peak resident memory),
// or -1.
long StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::atol(line.c_str() + field.size() + 1);
    return -1;
}

// A few hundred bytes that declare 16384 x 16384 progressive: decoding it
// took 1.5 GB before its header was weighed. The rise of the child's peak
// memory shows it. The peak itself is no measure: a child starts from its
// parent's, which holds whatever the tests before this one left.
TEST_F(PictureDecodersTest, ProgressiveJpegBombsAreRefusedBeforeTheyAllocate) {
    const Bytes bomb = test::WithJpegSides(Progressive(Quarters(16, 16)), 16384, 16384);
    ASSERT_LT(bomb.size(), 1000u);
    const std::string path = Write("bomb.jpg", bomb);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // "5" sets the peak to what the process holds now.
            std::ofstream("/proc/self/clear_refs") << "5" << std::flush;
            const long before = StatusKiB("VmHWM");
            const bool picture = DecodeBoth(path).picture;
            const long rise = StatusKiB("VmHWM") - before;
            std::fprintf(stderr, "peak %ld KiB, %ld KiB more while decoding\n", before + rise,
                         rise);
            std::exit(!picture && before > 0 && rise < 64 * 1024 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "16384x16384 needs [0-9]+ MiB to decode");
    // Within the budget the same kind decodes, reduced.
    const Decoded d = DecodeBoth(Write("fine.jpg", Progressive(Quarters(3000, 2000))));
    ExpectQuarters(d, kFour, 40, "fine.jpg");
    EXPECT_EQ(d.width, 1125);
}

// Every skipped picture says which file and why, once per run however often
// the show comes back to it.
TEST_F(PictureDecodersTest, SkippedPicturesSayWhyOnce) {
    ASSERT_EQ(mkfifo(dir_.Path("pipe.jpg").c_str(), 0600), 0);
    const Bytes jpeg = Saved(Quarters(16, 16), "jpeg", 90);
    const struct {
        std::string path;
        const char* why;
    } rows[] = {
        {dir_.Path("gone.png"), "not found"},
        {dir_.Path("pipe.jpg"), "not a regular file (a FIFO)"},
        {dir_.Root(), "not a regular file (a directory)"},
        {Write("empty.png", ""), "empty"},
        {Write("words.png", "no picture here"), "not a picture this program reads"},
        {Write("drawing.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>"),
         "not a picture this program reads"},
        {Write("short.bmp", test::Bmp(Quarters(8, 8), 24).substr(0, 80)), "damaged: the BMP"},
        {Write("huge.png", test::PngClaiming(64000, 64000)), "declares 64000x64000"},
        {Write("wide.png", test::PngClaiming(9000, 9000)), "a picture of 9000x9000 needs more"},
        {Write("bad.fif",
               "\x89"
               "FIF\r\n\x1A\n" +
                   Bytes(40, '\x7F')),
         "damaged: "},
        {Write("broken.jpg", jpeg.substr(0, 200) + Bytes(50, '\xFF')), "damaged: "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        testing::internal::CaptureStderr();
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(DecodeBoth(row.path).picture);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("mirtea: picture " + row.path + " skipped: " + row.why), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

TEST_F(PictureDecodersTest, ReducedSizeCoversTheFittedSize) {
    struct Case {
        QSize full, fitted, reduced;
    };
    const Case cases[] = {
        {{6000, 4000}, {1620, 1080}, {2250, 1500}}, {{6000, 4000}, {3240, 2160}, {3750, 2500}},
        {{6000, 4000}, {640, 427}, {750, 500}},     {{6001, 4001}, {1500, 1000}, {1501, 1001}},
        {{800, 600}, {800, 600}, {800, 600}},       {{800, 600}, {701, 526}, {800, 600}},
        {{800, 600}, {700, 525}, {700, 525}},       {{40000, 300}, {1920, 14}, {5000, 38}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ReducedSize(c.full, c.fitted), c.reduced) << c.full.width();
        EXPECT_GE(c.reduced.width(), c.fitted.width());
        EXPECT_GE(c.reduced.height(), c.fitted.height());
    }
    win16::SetScreenSize(1920, 1080);
    EXPECT_EQ(platform::FittedSize(6000, 4000), QSize(1620, 1080));
    EXPECT_EQ(platform::FittedSize(40000, 300), QSize(1920, 14));
    EXPECT_EQ(platform::FittedSize(300, 40000), QSize(8, 1080));
    EXPECT_EQ(platform::FittedSize(100, 50), QSize(100, 50));
}

// A photo far larger than the screen decodes at the power-of-two size that
// still covers the screen, 50 megapixels included.
TEST_F(PictureDecodersTest, LargeJpegDecodesReduced) {
    const Bytes jpeg = Saved(Quarters(8192, 6144), "jpeg", 80);
    const std::string path = Write("big.jpg", jpeg);
    struct Case {
        int screen_w, screen_h, w, h;
    };
    for (const Case c :
         {Case{1920, 1080, 2048, 1536}, Case{3840, 2160, 3072, 2304}, Case{640, 480, 1024, 768}}) {
        win16::SetScreenSize(c.screen_w, c.screen_h);
        const Decoded d = DecodeBoth(path);
        EXPECT_EQ(d.width, c.w) << c.screen_w;
        EXPECT_EQ(d.height, c.h) << c.screen_w;
        ExpectQuarters(d, kFour, 40, "big.jpg");
    }
}

// The EXIF turn swaps the sides before the reduced size is chosen: a wide
// stored picture shown upright is reduced by its height.
TEST_F(PictureDecodersTest, ExifTurnAppliedAndCountedInTheReduction) {
    win16::SetScreenSize(640, 480);
    const Bytes stored = Saved(Quarters(2400, 600), "jpeg", 90);
    // Orientation 6: turn a quarter clockwise, so the stored left edge is the top.
    const Decoded d = DecodeBoth(Write("turned.jpg", test::WithExifOrientation(stored, 6)));
    ASSERT_TRUE(d.picture);
    EXPECT_EQ(d.width, 150);
    EXPECT_EQ(d.height, 600);
    // Stored red top-left, green top-right, blue, white below: turned, blue
    // is top-left, red top-right, white and green below.
    ExpectQuarters(d, {kBlue, kRed, kWhite, kGreen}, 40, "turned");
}

// Beyond the 32767 pixels a surface may have on a side, the picture comes at
// its fitted size.
TEST_F(PictureDecodersTest, PanoramasBeyondTheSurfaceLimitComeFitted) {
    win16::SetScreenSize(1920, 1080);
    struct Case {
        int w, h, fitted_w, fitted_h;
        const char* format;
    };
    for (const Case c : {Case{40000, 300, 1920, 14, "png"}, Case{300, 40000, 8, 1080, "png"},
                         Case{40000, 300, 1920, 14, "bmp"}}) {
        const std::string name = std::to_string(c.w) + "." + c.format;
        const Decoded d = DecodeBoth(Write(name, Saved(Quarters(c.w, c.h), c.format)));
        ASSERT_TRUE(d.picture) << name;
        EXPECT_EQ(d.width, c.fitted_w) << name;
        EXPECT_EQ(d.height, c.fitted_h) << name;
    }
}

}  // namespace
