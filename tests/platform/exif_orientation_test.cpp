// EXIF orientations in PNG and WebP files, written by Debian's own tools, as
// the show puts them on the screen: upright.

#include <QTransform>
#include <string>

#include "tests/platform/shown_picture.h"

namespace {

using test::Scene;

class ExifOrientationTest : public test::ShownPictureTest {
protected:
    // path with its EXIF orientation set by exiftool.
    std::string Oriented(const std::string& path, int orientation) {
        const std::string out = path + ".oriented";
        EXPECT_TRUE(Run({"exiftool", "-q", "-q", "-Orientation#=" + std::to_string(orientation),
                         "-o", out, path}))
            << "exiftool failed: install libimage-exiftool-perl (scripts/setup does)";
        return out;
    }
};

// The picture as stored for each orientation, and what the turn undoes.
struct Case {
    int orientation;
    QTransform stored;  // from the upright picture
    bool mirrored;
};

const Case kCases[] = {
    {3, QTransform().rotate(180), false},
    {6, QTransform().rotate(-90), false},
    {8, QTransform().rotate(90), false},
    {2, QTransform(), true},
};

QImage StoredForm(const QImage& upright, const Case& c) {
    const QImage turned = upright.transformed(c.stored);
    return c.mirrored ? turned.mirrored(true, false) : turned;
}

TEST_F(ExifOrientationTest, PngEXifChunkTurnsThePicture) {
    const QImage upright = Scene(64, 96);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.orientation);
        const std::string name = "o" + std::to_string(c.orientation) + ".png";
        const std::string png = Oriented(Save(name, StoredForm(upright, c), "png"), c.orientation);
        const QImage shown = Shown(png, 160, 120);
        ASSERT_FALSE(shown.isNull());
        EXPECT_LT(MeanDifference(shown, Expected(upright, 160, 120)), 2.0);
    }
}

// exiftool writes no WebP; webpmux puts in the EXIF block exiftool wrote
// into a PNG.
TEST_F(ExifOrientationTest, WebpExifChunkTurnsThePicture) {
    const QImage upright = Scene(64, 96);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.orientation);
        const std::string stem = home_.Root() + "/o" + std::to_string(c.orientation);
        const std::string png = Oriented(
            Save("o" + std::to_string(c.orientation) + ".png", upright, "png"), c.orientation);
        ASSERT_TRUE(Run({"sh", "-c", "exiftool -b -EXIF \"$0\" > \"$1\"", png, stem + ".exif"}));
        const std::string plain = Save("o" + std::to_string(c.orientation) + ".webp",
                                       StoredForm(upright, c), "webp", 100);
        ASSERT_TRUE(Run({"sh", "-c", "webpmux -set exif \"$0\" \"$1\" -o \"$2\" 2>/dev/null",
                         stem + ".exif", plain, stem + ".exif.webp"}))
            << "webpmux failed: install webp (scripts/setup does)";
        const QImage shown = Shown(stem + ".exif.webp", 160, 120);
        ASSERT_FALSE(shown.isNull());
        EXPECT_LT(MeanDifference(shown, Expected(upright, 160, 120)), 2.0);
    }
}

// A PNG or WebP without EXIF shows as stored.
TEST_F(ExifOrientationTest, FilesWithoutOrientationShowAsStored) {
    const QImage stored = Scene(96, 64);
    const std::string png = Save("plain.png", stored, "png");
    const std::string webp = Save("plain.webp", stored, "webp", 100);
    for (const std::string& path : {png, webp}) {
        SCOPED_TRACE(path);
        EXPECT_LT(MeanDifference(Shown(path, 160, 120), Expected(stored, 160, 120)), 2.0);
    }
}

}  // namespace
