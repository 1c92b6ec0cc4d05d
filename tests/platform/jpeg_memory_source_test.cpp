/*
 * Decodes one large generated JPEG through Qt's reader, once straight from a buffer and once
 * through platform::JpegMemorySource, and compares the images. With a healthy device the two must
 * be equal; with one whose later reads fail, the top must match and the bottom must differ. In
 * both tests the source is built on an open device and its Open must succeed before the reader
 * uses it.
 */
#include "platform/jpeg_memory_source.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <random>

namespace {

// A noisy baseline JPEG of several read steps.
const QByteArray& LargeJpeg() {
    // Encoded once on first use and shared by both tests; the fixed seed and the noisy red channel
    // give repeatable bytes that compress poorly.
    static const QByteArray bytes = [] {
        QImage image(2400, 1600, QImage::Format_RGB32);
        std::mt19937 random(3);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = qRgb(int(random() % 256), (x + y) / 16 % 256, y % 256);
        }
        QByteArray saved;
        QBuffer out(&saved);
        out.open(QIODevice::WriteOnly);
        image.save(&out, "JPEG", 95);
        return saved;
    }();
    return bytes;
}

// A file whose reads fail after the first, as a decode told to stop finds it.
class StoppingFile : public QBuffer {
public:
    using QBuffer::QBuffer;

protected:
    // The count is of readData calls, so the first is served in full and each later one returns
    // -1, QIODevice's error value.
    qint64 readData(char* data, qint64 most) override {
        return reads_++ == 0 ? QBuffer::readData(data, most) : -1;
    }

private:
    int reads_ = 0;
};

QImage Decode(QIODevice& device) {
    QImageReader reader(&device, "jpeg");
    reader.setScaledSize(QSize(1200, 800));
    reader.setQuality(49);
    return reader.read();
}

TEST(JpegMemorySourceTest, TheReaderGetsTheWholeFileStepByStep) {
    // With more than two steps of data, losing everything after the first read must cost visible
    // rows.
    ASSERT_GT(LargeJpeg().size(), 2 * platform::JpegMemorySource::kStepBytes);
    QByteArray bytes = LargeJpeg();
    QBuffer plain(&bytes);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    const QImage expected = Decode(plain);
    ASSERT_FALSE(expected.isNull());

    QBuffer file(&bytes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    platform::JpegMemorySource memory(file);
    ASSERT_TRUE(memory.Open());
    EXPECT_EQ(Decode(memory), expected);
}

TEST(JpegMemorySourceTest, AFailedReadEndsThePictureThere) {
    QByteArray bytes = LargeJpeg();
    QBuffer plain(&bytes);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    const QImage whole = Decode(plain);

    StoppingFile file(&bytes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    platform::JpegMemorySource memory(file);
    ASSERT_TRUE(memory.Open());
    const QImage cut = Decode(memory);
    // The rows of the first step came in; the last rows never did.
    ASSERT_EQ(cut.size(), whole.size());
    // At half scale, row 20 comes from about source row 40, while rows 700 to 799 come from source
    // rows 1400 to 1599.
    EXPECT_EQ(cut.pixel(600, 20), whole.pixel(600, 20));
    EXPECT_NE(cut.copy(0, 700, 1200, 100), whole.copy(0, 700, 1200, 100));
}

}  // namespace
