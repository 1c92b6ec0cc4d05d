/*
 * Walks the marker segments from the start of a JPEG to its first scan header and reports the
 * picture's size, its component count and whether decoding has to hold the coefficients of the
 * whole picture. The frame header must come before the scan, since its sampling factors feed the
 * byte estimate made there. Entropy-coded data is never read. A broken or truncated structure
 * gives no result rather than a partial one.
 */
#include "platform/jpeg_frame.h"

#include <QByteArray>
#include <algorithm>
#include <array>

#include "platform/device_position.h"

namespace platform {
namespace {

struct Component {
    int h = 1;
    int v = 1;
};

int Be16(const QByteArray& b, qsizetype at) {
    return std::uint8_t(b[at]) << 8 | std::uint8_t(b[at + 1]);
}

// C4, C8 and CC lie within the range but carry Huffman tables, a reserved extension and arithmetic
// conditioning, not a frame.
bool IsFrameMarker(int marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsProgressive(int marker) {
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
    return (a + b - 1) / b;
}

// Each 8x8 block holds 64 coefficients of two bytes, hence 128. Block counts are rounded up to
// whole sampling units: at 17x17 with factors 2x2, 1x1, 1x1, luma needs 3x3 blocks, padded to 4x4,
// and each chroma 2x2, so 24 blocks or 3072 bytes.
std::int64_t CoefficientBytes(const JpegFrame& frame, const std::array<Component, 4>& parts) {
    int h_max = 1;
    int v_max = 1;
    for (int c = 0; c < frame.components; ++c) {
        h_max = std::max(h_max, parts[std::size_t(c)].h);
        v_max = std::max(v_max, parts[std::size_t(c)].v);
    }
    std::int64_t bytes = 0;
    for (int c = 0; c < frame.components; ++c) {
        const Component& part = parts[std::size_t(c)];
        const std::int64_t across = CeilDiv(CeilDiv(std::int64_t(frame.width) * part.h, h_max), 8);
        const std::int64_t down = CeilDiv(CeilDiv(std::int64_t(frame.height) * part.v, v_max), 8);
        bytes += CeilDiv(across, part.h) * part.h * CeilDiv(down, part.v) * part.v * 128;
    }
    return bytes;
}

}  // namespace

std::optional<JpegFrame> ReadJpegFrame(QIODevice& device) {
    KeepPosition keep(device);
    if (!device.seek(0) || device.read(2) != QByteArray("\xFF\xD8", 2))
        return std::nullopt;
    std::optional<JpegFrame> frame;
    std::array<Component, 4> parts{};
    for (;;) {
        QByteArray head = device.read(2);
        // Fill bytes may stand before a marker.
        while (head.size() == 2 && std::uint8_t(head[0]) == 0xFF && std::uint8_t(head[1]) == 0xFF)
            head = head.right(1) + device.read(1);
        if (head.size() < 2 || std::uint8_t(head[0]) != 0xFF)
            return std::nullopt;
        const int marker = std::uint8_t(head[1]);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // no length follows
        if (marker == 0xD9)
            return std::nullopt;
        const QByteArray length_bytes = device.read(2);
        if (length_bytes.size() < 2)
            return std::nullopt;
        const int length = Be16(length_bytes, 0);
        if (length < 2)
            return std::nullopt;
        if (IsFrameMarker(marker) || marker == 0xDA) {
            const QByteArray body = device.read(length - 2);
            if (body.size() < length - 2)
                return std::nullopt;
            if (marker == 0xDA) {
                if (!frame || body.isEmpty())
                    return std::nullopt;
                // A first scan that lacks some components means the rest follow in later scans, so
                // even a sequential picture is buffered whole.
                if (std::uint8_t(body[0]) < frame->components)
                    frame->buffers_whole_picture = true;
                if (frame->buffers_whole_picture)
                    frame->coefficient_bytes = CoefficientBytes(*frame, parts);
                return frame;
            }
            if (frame || body.size() < 6)
                return std::nullopt;
            frame.emplace();
            frame->height = Be16(body, 1);
            frame->width = Be16(body, 3);
            frame->components = std::uint8_t(body[5]);
            frame->buffers_whole_picture = IsProgressive(marker);
            // The count is checked before the loop because parts has room for four.
            if (frame->components < 1 || frame->components > 4 ||
                body.size() < 6 + 3 * frame->components)
                return std::nullopt;
            for (int c = 0; c < frame->components; ++c) {
                const int factors = std::uint8_t(body[6 + 3 * c + 1]);
                // A zero factor becomes 1, which keeps CeilDiv from dividing by zero.
                parts[std::size_t(c)] = {std::max(1, factors >> 4), std::max(1, factors & 15)};
            }
            continue;
        }
        // The length includes its own two bytes, already read.
        if (!device.seek(device.pos() + length - 2))
            return std::nullopt;
    }
}

}  // namespace platform
