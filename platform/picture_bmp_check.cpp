#include "platform/picture_bmp_check.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
// Keeps the size arithmetic below far from overflowing.
constexpr std::int64_t kMaxSide = std::int64_t{1} << 24;

std::uint32_t Le(const QByteArray& b, qsizetype at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | std::uint8_t(b[at + i]);
    return v;
}

// Walks a run-length stream: every row must be filled to its end, with no
// skips, before the stream ends.
bool RunsCoverEveryPixel(const QByteArray& file, qsizetype at, std::int64_t width,
                         std::int64_t height, bool four_bit) {
    std::int64_t x = 0;
    std::int64_t y = 0;
    while (at + 1 < file.size()) {
        const int count = std::uint8_t(file[at]);
        const int code = std::uint8_t(file[at + 1]);
        at += 2;
        if (count > 0) {
            x += count;
        } else if (code == 0) {  // end of row
            if (x < width)
                return false;
            x = 0;
            ++y;
        } else if (code == 1) {  // end of picture
            return (y == height - 1 && x >= width) || y >= height;
        } else if (code == 2) {  // a skip leaves pixels unset
            return false;
        } else {
            const qsizetype bytes = four_bit ? (code + 1) / 2 : code;
            at += (bytes + 1) / 2 * 2;
            x += code;
        }
    }
    return false;
}

}  // namespace

bool BmpSetsEveryPixel(QIODevice& device) {
    const QByteArray head = device.peek(64);
    if (head.size() < 26 || !head.startsWith("BM"))
        return false;
    const std::uint32_t offset = Le(head, 10, 4);
    const std::uint32_t header_size = Le(head, 14, 4);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = kRgb;
    if (header_size == 12) {
        width = Le(head, 18, 2);
        height = Le(head, 20, 2);
        bits = Le(head, 24, 2);
    } else {
        if (head.size() < 34)
            return false;
        width = std::int32_t(Le(head, 18, 4));
        height = std::int32_t(Le(head, 22, 4));
        bits = Le(head, 28, 2);
        compression = Le(head, 30, 4);
    }
    width = std::abs(width);
    height = std::abs(height);
    // No real picture comes near these; Qt would refuse it anyway.
    if (bits > 32 || width > kMaxSide || height > kMaxSide)
        return false;
    if (compression == kRle8 || compression == kRle4) {
        const QByteArray file = device.peek(device.size());
        return offset < std::uint64_t(file.size()) &&
               RunsCoverEveryPixel(file, qsizetype(offset), width, height, compression == kRle4);
    }
    // Uncompressed and bit-field rows; other kinds Qt refuses by itself.
    const std::int64_t row_bytes = (width * std::int64_t(bits) + 31) / 32 * 4;
    return std::int64_t(offset) + row_bytes * height <= device.size();
}

}  // namespace platform
