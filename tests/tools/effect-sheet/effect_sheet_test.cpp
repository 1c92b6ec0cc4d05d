// effect-sheet run as the program it is, on a picture with transparent parts.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The first frame of the hold: the picture whole, alone on the screen.
QImage HoldFrame(const QString& frames) {
    const QStringList names = QDir(frames).entryList({"*-hold-1.png"}, QDir::Files);
    return names.size() == 1 ? QImage(frames + "/" + names.front()) : QImage();
}

// A transparent picture stands on the background the sheet is made with, as
// it does in the show, and the screen around it is that colour too.
TEST(EffectSheetTest, TransparentPartsShowTheChosenBackground) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            picture.setPixel(x, y, qRgb(200, 0, 0));
    const QString path = scratch.filePath("half.png");
    ASSERT_TRUE(picture.save(path));

    for (const bool white : {false, true}) {
        SCOPED_TRACE(white);
        const QString frames = scratch.filePath(white ? "white" : "black");
        QStringList args{"1", "64x48", path, "--frames", frames};
        if (white)
            args << "--white";
        QProcess run;
        run.start(MIRTEA_EFFECT_SHEET_PROGRAM, args);
        ASSERT_TRUE(run.waitForFinished(60000));
        ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

        const QImage hold = HoldFrame(frames);
        ASSERT_FALSE(hold.isNull());
        const QRgb background = white ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        EXPECT_EQ(hold.pixel(2, 2) & 0xFFFFFF, background & 0xFFFFFF);
        // The picture's left half, transparent, sits left of the centre.
        EXPECT_EQ(hold.pixel(28, 24) & 0xFFFFFF, background & 0xFFFFFF);
        EXPECT_EQ(hold.pixel(36, 24) & 0xFFFFFF, qRgb(200, 0, 0) & 0xFFFFFF);
    }
}

}  // namespace
