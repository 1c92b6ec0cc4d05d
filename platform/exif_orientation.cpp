#include "platform/exif_orientation.h"

#include <libexif/exif-data.h>

#include <QByteArray>
#include <QTransform>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/device_position.h"

namespace platform {
namespace {

// A JPEG's EXIF comes before its first scan, among its first few segments.
constexpr int kMostSegments = 64;
// PNG and WebP files are walked chunk by chunk, seeking over the pixels; a
// file of more chunks than this is taken to have no EXIF rather than walked.
constexpr int kMostChunks = 4096;
// An EXIF block larger than this (a JPEG's holds 64 KiB) is not read.
constexpr std::uint32_t kMostExifBytes = 1u << 20;

std::uint32_t BigEndian32(const QByteArray& bytes, int at) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.constData() + at);
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

std::uint32_t LittleEndian32(const QByteArray& bytes, int at) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.constData() + at);
    return std::uint32_t(b[3]) << 24 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[1]) << 8 | b[0];
}

bool SkipBytes(QIODevice& device, qint64 count) {
    return device.seek(device.pos() + count);
}

// The payload of the first APP1 segment that holds EXIF, or empty.
QByteArray ExifSegment(QIODevice& device) {
    if (!device.seek(0) || device.read(2) != QByteArray("\xFF\xD8", 2))
        return {};
    for (int segment = 0; segment < kMostSegments; ++segment) {
        const QByteArray head = device.read(2);
        if (head.size() < 2 || std::uint8_t(head[0]) != 0xFF)
            return {};
        const int marker = std::uint8_t(head[1]);
        if (marker == 0xFF) {  // a fill byte before the marker
            device.seek(device.pos() - 1);
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return {};
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        const QByteArray length_bytes = device.read(2);
        if (length_bytes.size() < 2)
            return {};
        const int length = std::uint8_t(length_bytes[0]) << 8 | std::uint8_t(length_bytes[1]);
        if (length < 2)
            return {};
        if (marker == 0xE1 && device.peek(6) == QByteArray("Exif\0\0", 6))
            return device.read(length - 2);
        if (!SkipBytes(device, length - 2))
            return {};
    }
    return {};
}

// The data of a PNG's eXIf chunk, or empty. Writers put it before the
// pixels; one after them is found too.
QByteArray PngExifChunk(QIODevice& device) {
    if (!device.seek(0) || device.read(8) != QByteArray("\x89PNG\r\n\x1A\n", 8))
        return {};
    for (int chunk = 0; chunk < kMostChunks; ++chunk) {
        const QByteArray head = device.read(8);
        if (head.size() < 8)
            return {};
        const std::uint32_t length = BigEndian32(head, 0);
        const QByteArray type = head.mid(4);
        if (type == "eXIf")
            return length <= kMostExifBytes ? device.read(length) : QByteArray();
        if (type == "IEND" || length > 0x7FFFFFFFu || !SkipBytes(device, qint64(length) + 4))
            return {};
    }
    return {};
}

// The data of a WebP's EXIF chunk, or empty.
QByteArray WebpExifChunk(QIODevice& device) {
    if (!device.seek(0))
        return {};
    const QByteArray riff = device.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8) != "WEBP")
        return {};
    const qint64 end = 8 + qint64(LittleEndian32(riff, 4));
    for (int chunk = 0; chunk < kMostChunks && device.pos() + 8 <= end; ++chunk) {
        const QByteArray head = device.read(8);
        if (head.size() < 8)
            return {};
        const std::uint32_t size = LittleEndian32(head, 4);
        if (head.startsWith("EXIF"))
            return size <= kMostExifBytes ? device.read(size) : QByteArray();
        // Chunks are padded to an even size.
        if (!SkipBytes(device, qint64(size) + (size & 1)))
            return {};
    }
    return {};
}

struct ExifUnref {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

int OrientationIn(QByteArray segment) {
    // libexif finds the block by its header, which HEIF files leave out.
    const QByteArray header("Exif\0\0", 6);
    if (!segment.startsWith(header))
        segment.prepend(header);
    const std::unique_ptr<ExifData, ExifUnref> data(exif_data_new_from_data(
        reinterpret_cast<const unsigned char*>(segment.constData()), unsigned(segment.size())));
    if (!data)
        return 0;
    const ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (entry == nullptr || entry->components < 1 || entry->data == nullptr)
        return 0;
    const ExifByteOrder order = exif_data_get_byte_order(data.get());
    switch (entry->format) {
        case EXIF_FORMAT_SHORT:
        case EXIF_FORMAT_SSHORT:
            return entry->size >= 2 ? exif_get_short(entry->data, order) : 0;
        case EXIF_FORMAT_LONG:
        case EXIF_FORMAT_SLONG:
            return entry->size >= 4 ? int(exif_get_slong(entry->data, order)) : 0;
        case EXIF_FORMAT_BYTE:
        case EXIF_FORMAT_SBYTE:
            return entry->data[0];
        default:
            return 0;
    }
}

QImageIOHandler::Transformations TurnOf(int orientation) {
    using T = QImageIOHandler::Transformation;
    switch (orientation) {
        case 2:
            return T::TransformationMirror;
        case 3:
            return T::TransformationRotate180;
        case 4:
            return T::TransformationFlip;
        case 5:
            return T::TransformationFlipAndRotate90;
        case 6:
            return T::TransformationRotate90;
        case 7:
            return T::TransformationMirrorAndRotate90;
        case 8:
            return T::TransformationRotate270;
        default:
            return T::TransformationNone;
    }
}

}  // namespace

QImageIOHandler::Transformations FileExifTurn(QIODevice& device, const QByteArray& format) {
    const KeepPosition keep(device);
    QByteArray exif;
    if (format == "jpeg")
        exif = ExifSegment(device);
    else if (format == "png")
        exif = PngExifChunk(device);
    else if (format == "webp")
        exif = WebpExifChunk(device);
    return exif.isEmpty() ? QImageIOHandler::TransformationNone : ExifTurn(exif);
}

QImageIOHandler::Transformations ExifTurn(const QByteArray& exif) {
    return TurnOf(OrientationIn(exif));
}

void ApplyTurn(QImage& image, QImageIOHandler::Transformations turn) {
    if (turn == QImageIOHandler::TransformationNone || image.isNull())
        return;
    const bool mirror = turn.testFlag(QImageIOHandler::TransformationMirror);
    const bool flip = turn.testFlag(QImageIOHandler::TransformationFlip);
    if (mirror || flip)
        image = std::move(image).mirrored(mirror, flip);
    if (turn.testFlag(QImageIOHandler::TransformationRotate90))
        image = image.transformed(QTransform().rotate(90));
}

}  // namespace platform
