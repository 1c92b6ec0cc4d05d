#include "platform/jpeg_frame.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <string>

namespace {

// SOI, an APP0 to skip, a frame of the given marker with components whose
// sampling factors are given, and a scan of scan_components components.
QByteArray Header(int marker, int width, int height, const std::string& factors,
                  int scan_components) {
    QByteArray b("\xFF\xD8\xFF\xE0\x00\x06JFIF", 10);
    const int n = int(factors.size());
    b += char(0xFF);
    b += char(marker);
    b += char(0);
    b += char(8 + 3 * n);
    b += char(8);
    b += char(height >> 8);
    b += char(height & 0xFF);
    b += char(width >> 8);
    b += char(width & 0xFF);
    b += char(n);
    for (int c = 0; c < n; ++c) {
        b += char(c + 1);
        b += factors[std::size_t(c)];
        b += char(0);
    }
    b += "\xFF\xFF\xDA";  // a fill byte before the marker
    b += char(0);
    b += char(6 + 2 * scan_components);
    b += char(scan_components);
    for (int c = 0; c < scan_components; ++c) {
        b += char(c + 1);
        b += char(0);
    }
    b += QByteArray(3, '\0');
    return b;
}

TEST(JpegFrameTest, WeighsWhatTheDecoderBuffers) {
    const std::string yuv420 = "\x22\x11\x11";
    const struct {
        const char* name;
        QByteArray bytes;
        bool buffered;
        std::int64_t bytes_needed;
    } rows[] = {
        // 16384^2 luma blocks of 128 bytes, and a quarter of that per chroma.
        {"progressive 4:2:0", Header(0xC2, 16384, 16384, yuv420, 1), true, 768LL << 20},
        {"baseline, one interleaved scan", Header(0xC0, 16384, 16384, yuv420, 3), false, 0},
        {"baseline, a scan per component", Header(0xC0, 16384, 16384, yuv420, 1), true,
         768LL << 20},
        // 9 x 9 grey: two blocks each way.
        {"progressive grey, padded to blocks", Header(0xC2, 9, 9, "\x11", 1), true, 4 * 128},
        // 17 x 17 at 4:2:0: MCUs of 16, so luma pads to 4 x 4 blocks, chroma 2 x 2.
        {"progressive 4:2:0, padded to MCUs", Header(0xC2, 17, 17, yuv420, 1), true,
         (16 + 4 + 4) * 128},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray bytes = row.bytes;
        QBuffer device(&bytes);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        device.seek(3);
        const auto frame = platform::ReadJpegFrame(device);
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(frame->buffers_whole_picture, row.buffered);
        EXPECT_EQ(frame->coefficient_bytes, row.bytes_needed);
        EXPECT_EQ(device.pos(), 3) << "the device is left where it was";
    }
}

TEST(JpegFrameTest, BrokenStreamsGiveNothing) {
    const QByteArray whole = Header(0xC2, 64, 64, "\x11", 1);
    const QByteArray rows[] = {
        whole.left(1),
        whole.left(14),                                         // inside the APP0's length
        whole.left(whole.indexOf("\xFF\xDA")),                  // ends before the scan
        QByteArray("\xFF\xD8\xFF\xD9", 4),                      // ends with no frame
        QByteArray("\xFF\xD8\xFF\xDA\x00\x08\x01\x01\x00", 9),  // a scan with no frame
        "GIF89a",
    };
    for (const QByteArray& row : rows) {
        QByteArray bytes = row;
        QBuffer device(&bytes);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        EXPECT_FALSE(platform::ReadJpegFrame(device).has_value()) << row.toHex().toStdString();
    }
}

}  // namespace
