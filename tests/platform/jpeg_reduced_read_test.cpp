#include "platform/jpeg_reduced_read.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace {

// Shading, hard edges and noise, so that every stage of the decoder leaves
// its mark on the pixels.
QImage Photo(int w, int h, QImage::Format format = QImage::Format_RGB32) {
    QImage image(w, h, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int noise = int(random() % 40) - 20;
            const int r = int(128 + 100 * std::sin(x * 0.02 + y * 0.01)) + noise;
            const int g = ((x / 37 + y / 23) % 2 ? 200 : 40) + noise;
            const int b = int(128 + 100 * std::cos(x * y * 0.0001)) - noise;
            row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return image.convertToFormat(format);
}

QByteArray Jpeg(const QImage& image, int quality, bool progressive) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// What Qt's reader makes of the bytes at the reduced size with its fast
// decode: the pixels the show had before the rows were decoded in place.
QImage ByTheReader(const QByteArray& bytes, QSize reduced) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setScaledSize(reduced);
    reader.setQuality(49);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

platform::ReducedJpegRead ByRows(const QByteArray& bytes, QSize reduced, QImage& into) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return platform::ReadReducedJpeg(buffer, reduced, into);
}

// Pixel for pixel the reader's picture, at every reduction, for baseline
// and progressive files, one cut short included.
TEST(JpegReducedReadTest, SameRowsAsTheReader) {
    struct Case {
        const char* name;
        int w, h, quality;
        bool progressive;
        QSize reduced;
        double kept;  // of the file's bytes
    };
    const Case cases[] = {
        {"3/8 q90", 1200, 800, 90, false, {450, 300}, 1.0},
        {"1/8 q75", 1600, 1200, 75, false, {200, 150}, 1.0},
        {"4/8 progressive", 1024, 768, 85, true, {512, 384}, 1.0},
        {"7/8 odd sides", 1000, 600, 95, false, {875, 525}, 1.0},
        {"5/8 cut short", 1280, 960, 90, false, {800, 600}, 0.6},
    };
    for (const Case& c : cases) {
        QByteArray bytes = Jpeg(Photo(c.w, c.h), c.quality, c.progressive);
        bytes.truncate(qsizetype(double(bytes.size()) * c.kept));
        const QImage expected = ByTheReader(bytes, c.reduced);
        ASSERT_EQ(expected.size(), c.reduced) << c.name;
        QImage got;
        ASSERT_EQ(ByRows(bytes, c.reduced, got), platform::ReducedJpegRead::Done) << c.name;
        ASSERT_EQ(got.size(), c.reduced) << c.name;
        int differing = 0;
        for (int y = 0; y < c.reduced.height(); ++y)
            for (int x = 0; x < c.reduced.width(); ++x)
                differing += got.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(differing, 0) << c.name;
    }
}

// A caller's image of the size and format is written in place, every top
// byte 0 as a bitmap keeps them.
TEST(JpegReducedReadTest, WritesIntoTheCallersRows) {
    // An odd width, so the last pixels of a row are cleared one by one.
    const QByteArray bytes = Jpeg(Photo(808, 640), 90, false);
    QImage into(QSize(101, 80), QImage::Format_RGB32);
    into.fill(0xFFFFFFFFu);
    const uchar* const rows = into.constBits();
    ASSERT_EQ(ByRows(bytes, into.size(), into), platform::ReducedJpegRead::Done);
    EXPECT_EQ(into.constBits(), rows);
    EXPECT_EQ(into, ByTheReader(bytes, into.size()));
    int top_bytes_set = 0;
    for (int y = 0; y < into.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(into.constScanLine(y));
        top_bytes_set += int(std::count_if(row, row + into.width(),
                                           [](std::uint32_t pixel) { return pixel >> 24 != 0; }));
    }
    EXPECT_EQ(top_bytes_set, 0);
}

// What the reader decodes another way is left to it: grey pictures, a
// size it reaches by decoding larger and scaling, and streams that break.
TEST(JpegReducedReadTest, LeavesToTheReaderWhatItDoesOtherwise) {
    const QByteArray colour = Jpeg(Photo(1000, 750), 90, false);
    QByteArray broken = colour.left(600);
    broken.append(QByteArray(64, '\xFF')).append("\xFF\xC4\x00\x01", 4);
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize reduced;
    };
    const Case cases[] = {
        {"grey", Jpeg(Photo(800, 600, QImage::Format_Grayscale8), 90, false), {400, 300}},
        // 750 x 5/8 is not whole: the reader would take 6/8 and scale down.
        {"scaled by the reader", colour, {625, 469}},
        {"not a JPEG", QByteArray("not a picture at all"), {10, 10}},
        {"broken header", broken, {500, 375}},
    };
    for (const Case& c : cases) {
        QImage into;
        EXPECT_EQ(ByRows(c.bytes, c.reduced, into), platform::ReducedJpegRead::NotTaken) << c.name;
    }
}

}  // namespace
