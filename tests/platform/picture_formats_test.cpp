// The pictures people have, through the whole show to the screen: phone
// photos, palette pictures larger than the screen, transparency, EXIF
// orientations written as LONG, TGA files, and a quiet stderr.

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QTransform>
#include <cstdio>
#include <functional>
#include <string>

#include "tests/platform/picture_decode_builders.h"
#include "tests/platform/shown_picture.h"

namespace {

using test::Bytes;
using test::Scene;

class PictureFormatsTest : public test::ShownPictureTest {
protected:
    // A HEIC or AVIF file of image, made by libheif's own encoder.
    std::string Heif(const std::string& name, const QImage& image) {
        const std::string png = Save(name + ".png", image, "png");
        const std::string path = home_.Root() + "/" + name;
        EXPECT_TRUE(Run({"heif-enc", "-q", "95", "-o", path, png}))
            << "heif-enc failed: install libheif-examples (scripts/setup does)";
        return path;
    }
};

// What was written on stderr while work ran.
std::string StderrOf(const std::function<void()>& work) {
    std::fflush(stderr);
    char name[] = "/tmp/mirtea-stderr-XXXXXX";
    const int capture = mkstemp(name);
    const int saved = dup(2);
    dup2(capture, 2);
    work();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    const Bytes text = test::ReadBytes(name);
    close(capture);
    unlink(name);
    return text;
}

TEST_F(PictureFormatsTest, PhonePhotosShowAsThePicture) {
    struct Case {
        const char* name;
        int w, h;
    };
    // At their own size, and larger than the 160 x 120 screen.
    for (const Case c : {Case{"small.heic", 96, 64}, Case{"small.avif", 96, 64},
                         Case{"large.heic", 640, 400}, Case{"large.avif", 640, 400}}) {
        const QImage scene = Scene(c.w, c.h);
        const QImage shown = Shown(Heif(c.name, scene), 160, 120);
        ASSERT_FALSE(shown.isNull()) << c.name << " was skipped";
        EXPECT_LT(MeanDifference(shown, Expected(scene, 160, 120)), 4.0) << c.name;
    }
}

// An encoder that leaves the turn to the EXIF orientation alone (heif-enc
// does, from a JPEG): the photo still stands upright.
TEST_F(PictureFormatsTest, PhonePhotoTurnedByItsExifOrientation) {
    const QImage upright = Scene(64, 96);
    const QImage stored = upright.transformed(QTransform().rotate(-90));
    const Bytes jpeg =
        test::WithExifOrientation(test::ReadBytes(Save("s.jpg", stored, "jpeg", 95)), 6);
    const std::string jpeg_path = Write("turned.jpg", jpeg);
    const std::string path = home_.Root() + "/turned.heic";
    ASSERT_TRUE(Run({"heif-enc", "-q", "95", "-o", path, jpeg_path}));
    const QImage shown = Shown(path, 160, 120);
    ASSERT_FALSE(shown.isNull());
    EXPECT_LT(MeanDifference(shown, Expected(upright, 160, 120)), 5.0);
}

// A dithered 256-colour picture larger than the screen comes out as smooth
// as its 32-bit form would; one that fits keeps its own colours exactly.
TEST_F(PictureFormatsTest, PalettePicturesAreReducedSmoothlyAndKeptExactWhenTheyFit) {
    QImage smooth(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < smooth.height(); ++y)
        for (int x = 0; x < smooth.width(); ++x)
            smooth.setPixel(x, y, qRgb(x * 255 / 1599, y * 255 / 1199, (x + y) * 255 / 2798));
    const QImage palette = smooth.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    ASSERT_EQ(palette.format(), QImage::Format_Indexed8);
    const std::string large = Save("large.png", palette, "png");
    EXPECT_LT(MeanDifference(Shown(large, 1280, 720), Expected(palette, 1280, 720)), 2.0);

    const QImage small = palette.copy(0, 0, 200, 150);
    const std::string fits = Save("small.png", small, "png");
    EXPECT_EQ(MeanDifference(Shown(fits, 320, 240), Expected(small, 320, 240)), 0.0);
    EXPECT_EQ(test::DecodeBoth(fits).palette.size(), std::size_t(small.colorCount()));
}

// A GIF of the four quarters whose white is its transparent colour.
Bytes TransparentGif(int w, int h) {
    std::vector<int> indices;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            indices.push_back((y >= h / 2) * 2 + (x >= w / 2));
    const QRgb four[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    Bytes gif = test::Gif(w, h, {indices}, {four, four + 4});
    const std::size_t control = gif.find("\x21\xF9\x04");
    gif[control + 3] = 0x01;  // a transparent colour ...
    gif[control + 6] = 0x03;  // ... the white one
    return gif;
}

TEST_F(PictureFormatsTest, TransparentPicturesStandOnTheBackground) {
    const QImage half = Scene(80, 60, 128);
    struct Case {
        const char* name;
        const char* format;  // nullptr: through heif-enc
        double tolerance;
    };
    for (const bool black : {true, false}) {
        for (const Case c :
             {Case{"a.png", "png", 1.0}, Case{"a.webp", "webp", 1.0}, Case{"a.tiff", "tiff", 1.0},
              Case{"a.heic", nullptr, 5.0}, Case{"a.avif", nullptr, 5.0}}) {
            const std::string path =
                c.format ? Save(c.name, half, c.format, 100) : Heif(c.name, half);
            const QImage shown = Shown(path, 160, 120, black);
            ASSERT_FALSE(shown.isNull()) << c.name;
            EXPECT_LT(MeanDifference(shown, Expected(half, 160, 120, black)), c.tolerance)
                << c.name << (black ? " on black" : " on white");
        }
        QImage quarters(40, 30, QImage::Format_ARGB32);
        quarters.fill(Qt::transparent);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                if (y < 15 || x < 20)
                    quarters.setPixel(x, y,
                                      y < 15 ? (x < 20 ? 0xFFFF0000 : 0xFF00FF00) : 0xFF0000FF);
        EXPECT_EQ(MeanDifference(Shown(Write("a.gif", TransparentGif(40, 30)), 160, 120, black),
                                 Expected(quarters, 160, 120, black)),
                  0.0)
            << (black ? "GIF on black" : "GIF on white");
    }
}

// jpeg with an EXIF block whose orientation is written as a 32-bit LONG, in
// either byte order, as some cameras write it.
Bytes WithLongOrientation(const Bytes& jpeg, bool little_endian, int orientation) {
    auto u16 = [&](Bytes& b, std::uint32_t v) {
        little_endian ? test::Le16(b, v) : test::Be16(b, v);
    };
    auto u32 = [&](Bytes& b, std::uint32_t v) {
        little_endian ? test::Le32(b, v) : test::Be32(b, v);
    };
    Bytes exif = Bytes("Exif\0\0", 6) + (little_endian ? "II" : "MM");
    u16(exif, 42);
    u32(exif, 8);
    u16(exif, 1);       // one entry:
    u16(exif, 0x0112);  // the orientation,
    u16(exif, 4);       // a LONG,
    u32(exif, 1);
    u32(exif, std::uint32_t(orientation));
    u32(exif, 0);
    Bytes segment = "\xFF\xE1";
    test::Be16(segment, std::uint32_t(exif.size() + 2));
    return jpeg.substr(0, 2) + segment + exif + jpeg.substr(2);
}

TEST_F(PictureFormatsTest, OrientationWrittenAsLongStandsUpright) {
    struct Case {
        int orientation;
        int turn;  // what undoes it, clockwise degrees
    };
    for (const bool little : {true, false}) {
        for (const Case c : {Case{6, -90}, Case{8, 90}, Case{3, 180}}) {
            // At full size, and larger than the screen, where it is decoded reduced.
            for (const QSize size : {QSize(48, 72), QSize(480, 720)}) {
                const QImage upright = Scene(size.width(), size.height());
                const QImage stored = upright.transformed(QTransform().rotate(c.turn));
                const Bytes jpeg = test::ReadBytes(Save("s.jpg", stored, "jpeg", 95));
                const std::string path =
                    Write("long.jpg", WithLongOrientation(jpeg, little, c.orientation));
                const QImage shown = Shown(path, 160, 120);
                ASSERT_FALSE(shown.isNull());
                EXPECT_LT(MeanDifference(shown, Expected(upright, 160, 120)), 4.0)
                    << "orientation " << c.orientation << (little ? " II " : " MM ")
                    << size.width();
            }
        }
    }
}

// A 24-bit TGA 2.0 file of image, top row first.
Bytes Tga(const QImage& image, bool footer) {
    Bytes b(18, '\0');
    b[2] = 2;  // uncompressed true colour
    b[12] = char(image.width() & 0xFF);
    b[13] = char(image.width() >> 8);
    b[14] = char(image.height() & 0xFF);
    b[15] = char(image.height() >> 8);
    b[16] = 24;
    b[17] = 0x20;  // top-left origin
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            b += char(qBlue(c));
            b += char(qGreen(c));
            b += char(qRed(c));
        }
    }
    if (footer)
        b += Bytes(8, '\0') + Bytes("TRUEVISION-XFILE.\0", 18);
    return b;
}

TEST_F(PictureFormatsTest, TgaFilesAreToldByTheirName) {
    const QImage scene = Scene(40, 30).convertToFormat(QImage::Format_RGB32);
    for (const char* name : {"scene.tga", "SCENE.TGA"}) {
        const QImage shown = Shown(Write(name, Tga(scene, true)), 160, 120);
        ASSERT_FALSE(shown.isNull()) << name;
        EXPECT_EQ(MeanDifference(shown, Expected(scene, 160, 120)), 0.0) << name;
    }
    // The same bytes under another name are no picture this program can tell.
    EXPECT_FALSE(test::DecodeBoth(Write("scene.bin", Tga(scene, true))).picture);
    const std::string old = Write("old.tga", Tga(scene, false));
    const std::string said = StderrOf([&] { EXPECT_FALSE(test::DecodeBoth(old).picture); });
    EXPECT_NE(said.find("old.tga skipped: a TGA file without the TGA 2.0 footer"),
              std::string::npos)
        << said;
}

// A PNG of image with an ICC profile that libpng warns about.
Bytes WithDamagedProfile(const Bytes& png) {
    Bytes profile = Bytes("icc\0\0", 5);
    const QByteArray packed = qCompress(QByteArray(200, 'x')).mid(4);  // zlib, no length
    profile.append(packed.constData(), std::size_t(packed.size()));
    Bytes chunk;
    test::PngChunk(chunk, "iCCP", profile);
    const std::size_t after_header = 8 + 8 + 13 + 4;
    return png.substr(0, after_header) + chunk + png.substr(after_header);
}

TEST_F(PictureFormatsTest, ReadersSayNothingAndASkipIsSaidOncePerFile) {
    const QImage scene = Scene(40, 30).convertToFormat(QImage::Format_RGB32);
    const std::string warned =
        Write("profile.png", WithDamagedProfile(test::ReadBytes(Save("p.png", scene, "png"))));
    const std::string text = Write("notes.jpg", "not a picture at all, only text\n");
    const std::string old = Write("old.tga", Tga(scene, false));
    const std::string said = StderrOf([&] {
        for (int round = 0; round < 3; ++round) {
            EXPECT_TRUE(test::DecodeBoth(warned).picture);
            EXPECT_FALSE(test::DecodeBoth(text).picture);
            EXPECT_FALSE(test::DecodeBoth(old).picture);
        }
    });
    // One line for each skipped file, and nothing else.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find("notes.jpg skipped: not a picture"), std::string::npos) << said;
    EXPECT_NE(said.find("old.tga skipped:"), std::string::npos) << said;
}

}  // namespace
