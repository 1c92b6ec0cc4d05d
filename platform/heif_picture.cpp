#include "platform/heif_picture.h"

#include <libheif/heif.h>

#include <QByteArray>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/exif_orientation.h"
#include "platform/picture_reader.h"

namespace platform {
namespace {

// Still pictures only: a sequence brand alone (msf1, avis) names a video.
constexpr std::array<std::string_view, 6> kStillBrands = {"heic", "heix", "heim",
                                                          "heis", "mif1", "avif"};

bool IsStillBrand(std::span<const std::uint8_t> four) {
    const std::string_view brand(reinterpret_cast<const char*>(four.data()), 4);
    for (const std::string_view still : kStillBrands) {
        if (brand == still)
            return true;
    }
    return false;
}

std::uint32_t Be32(std::span<const std::uint8_t> b) {
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

// libheif reads the file through these, so only the boxes and the coded
// picture come into memory, not the whole file.
struct FileReader {
    static QFile& Of(void* userdata) { return *static_cast<QFile*>(userdata); }

    static int64_t Position(void* userdata) { return Of(userdata).pos(); }

    static int Read(void* data, size_t size, void* userdata) {
        const qint64 got = Of(userdata).read(static_cast<char*>(data), qint64(size));
        return got == qint64(size) ? 0 : -1;
    }

    static int Seek(int64_t position, void* userdata) {
        return Of(userdata).seek(position) ? 0 : -1;
    }

    static heif_reader_grow_status WaitForSize(int64_t target, void* userdata) {
        return target <= Of(userdata).size() ? heif_reader_grow_status_size_reached
                                             : heif_reader_grow_status_size_beyond_eof;
    }
};

constexpr heif_reader kFileReader = {
    .reader_api_version = 1,
    .get_position = FileReader::Position,
    .read = FileReader::Read,
    .seek = FileReader::Seek,
    .wait_for_file_size = FileReader::WaitForSize,
};

// The codecs are plugins that libheif finds once per process.
void InitialiseOnce() {
    static const bool done = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)done;
}

struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(const heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

bool Failed(const heif_error& error, const char* doing, std::string& why) {
    if (error.code == heif_error_Ok)
        return false;
    why = std::string(doing) + ": " + (error.message != nullptr ? error.message : "unknown error");
    return true;
}

std::string Sides(long long width, long long height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// The memory a decode takes at most: the coded planes at their own depth,
// chroma counted at full resolution as a 4:4:4 picture has it, and the
// 8-bit interleaved copy made from them.
long long DecodeBytes(long long pixels, const heif_image_handle* handle) {
    const int bits = heif_image_handle_get_luma_bits_per_pixel(handle);
    const long long sample_bytes = bits > 8 ? 2 : 1;
    const long long planes = 3 + (heif_image_handle_has_alpha_channel(handle) != 0);
    return pixels * (planes * sample_bytes + 4);
}

// Why the picture behind handle is refused before decoding, or empty.
std::string OverBounds(const heif_image_handle* handle) {
    const long long width = heif_image_handle_get_width(handle);
    const long long height = heif_image_handle_get_height(handle);
    // The coded picture may be larger than what its crop leaves.
    const long long coded_pixels =
        std::max(width * height, (long long)heif_image_handle_get_ispe_width(handle) *
                                     heif_image_handle_get_ispe_height(handle));
    if (width <= 0 || height <= 0)
        return "damaged: the picture declares no size";
    if (coded_pixels > kMaxDeclaredPixels)
        return "declares " + Sides(width, height) + " pixels, more than " +
               std::to_string(kMaxDeclaredPixels) + " in all";
    if (DecodeBytes(coded_pixels, handle) > kMaxDecodeBytes)
        return "a picture of " + Sides(width, height) + " needs more than the " +
               std::to_string(kMaxDecodeBytes >> 20) + " MiB allowed to decode";
    return {};
}

// One ISO box header read at the file's position: its type and where the
// box ends. False at the end of where or on a box that breaks out of it.
bool NextBox(QFile& file, qint64 end, std::array<char, 4>& type, qint64& box_end) {
    const qint64 start = file.pos();
    if (start + 8 > end)
        return false;
    const QByteArray head = file.read(8);
    if (head.size() != 8)
        return false;
    const auto* b = reinterpret_cast<const std::uint8_t*>(head.constData());
    qint64 size = Be32({b, 4});
    std::memcpy(type.data(), b + 4, 4);
    if (size == 1) {
        const QByteArray large = file.read(8);
        if (large.size() != 8)
            return false;
        const auto* l = reinterpret_cast<const std::uint8_t*>(large.constData());
        size = qint64(std::uint64_t(Be32({l, 4})) << 32 | Be32({l + 4, 4}));
    } else if (size == 0) {
        size = end - start;
    }
    box_end = start + size;
    return size >= 8 && box_end <= end && box_end >= file.pos();
}

// The end of the child box of the given type among those from the file's
// position to end, the file left at its contents; 0 when there is none.
qint64 FindBox(QFile& file, qint64 end, const char* wanted) {
    std::array<char, 4> type{};
    qint64 box_end = 0;
    for (int boxes = 0; boxes < 256 && NextBox(file, end, type, box_end); ++boxes) {
        if (std::memcmp(type.data(), wanted, 4) == 0)
            return box_end;
        if (!file.seek(box_end))
            return 0;
    }
    return 0;
}

// True when the file's item properties turn or mirror some picture (irot,
// imir). The file's EXIF orientation then says the same again, as phones
// write both, and only the properties count.
bool TurnedByProperties(QFile& file) {
    const qint64 at = file.pos();
    bool turned = false;
    qint64 end = file.seek(0) ? FindBox(file, file.size(), "meta") : 0;
    // meta is a full box: a version and flags before its children.
    if (end != 0 && file.seek(file.pos() + 4) && (end = FindBox(file, end, "iprp")) != 0 &&
        (end = FindBox(file, end, "ipco")) != 0) {
        std::array<char, 4> type{};
        qint64 box_end = 0;
        for (int boxes = 0; boxes < 4096 && NextBox(file, end, type, box_end); ++boxes) {
            if (std::memcmp(type.data(), "irot", 4) == 0 ||
                std::memcmp(type.data(), "imir", 4) == 0) {
                turned = true;
                break;
            }
            if (!file.seek(box_end))
                break;
        }
    }
    file.seek(at);
    return turned;
}

constexpr std::size_t kMostExifBytes = 1 << 20;

// The turn the primary picture's EXIF block asks for. The block begins with
// the offset of its TIFF header.
QImageIOHandler::Transformations ExifTurnOf(const heif_image_handle* handle) {
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) != 1)
        return QImageIOHandler::TransformationNone;
    const std::size_t size = heif_image_handle_get_metadata_size(handle, id);
    if (size < 4 || size > kMostExifBytes)
        return QImageIOHandler::TransformationNone;
    QByteArray block(qsizetype(size), '\0');
    if (heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok)
        return QImageIOHandler::TransformationNone;
    const std::uint32_t offset =
        Be32({reinterpret_cast<const std::uint8_t*>(block.constData()), 4});
    if (offset > size - 4)
        return QImageIOHandler::TransformationNone;
    return ExifTurn(block.mid(qsizetype(4 + offset)));
}

// Wraps the decoded interleaved plane without a copy; the image frees it.
QImage WrapDecoded(heif_image* decoded, bool alpha, bool premultiplied) {
    int stride = 0;
    std::uint8_t* bits = heif_image_get_plane(decoded, heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(decoded, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded, heif_channel_interleaved);
    if (bits == nullptr || width <= 0 || height <= 0 || stride < width * 4) {
        heif_image_release(decoded);
        return {};
    }
    QImage::Format format = QImage::Format_RGBA8888;
    if constexpr (std::endian::native == std::endian::little) {
        // R, G, B, A in memory becomes Qt's B, G, R, A in place.
        for (int y = 0; y < height; ++y) {
            std::uint8_t* p = bits + std::size_t(stride) * std::size_t(y);
            for (int x = 0; x < width; ++x, p += 4)
                std::swap(p[0], p[2]);
        }
        format = !alpha          ? QImage::Format_RGB32
                 : premultiplied ? QImage::Format_ARGB32_Premultiplied
                                 : QImage::Format_ARGB32;
    } else if (alpha) {
        format = premultiplied ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888;
    } else {
        format = QImage::Format_RGBX8888;
    }
    QImage image(
        bits, width, height, stride, format,
        [](void* image) { heif_image_release(static_cast<heif_image*>(image)); }, decoded);
    if (image.isNull())
        heif_image_release(decoded);
    return image;
}

}  // namespace

bool HasHeifBrand(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 16 || std::memcmp(bytes.data() + 4, "ftyp", 4) != 0)
        return false;
    const std::size_t box = Be32(bytes);
    if (box < 16 || box % 4 != 0)
        return false;
    if (IsStillBrand(bytes.subspan(8, 4)))
        return true;
    // Brands past what was read are not looked at; 64 bytes hold a dozen.
    for (std::size_t at = 16; at + 4 <= std::min(box, bytes.size()); at += 4) {
        if (IsStillBrand(bytes.subspan(at, 4)))
            return true;
    }
    return false;
}

bool LooksLikeHeifPicture(QFile& file) {
    const QByteArray start = file.peek(64);
    return HasHeifBrand(
        {reinterpret_cast<const std::uint8_t*>(start.constData()), std::size_t(start.size())});
}

QImage ReadHeifPicture(QFile& file, std::string& why) {
    InitialiseOnce();
    const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context) {
        why = "no memory to read it";
        return {};
    }
    if (Failed(heif_context_read_from_reader(context.get(), &kFileReader, &file, nullptr),
               "damaged", why))
        return {};
    heif_image_handle* raw_handle = nullptr;
    if (Failed(heif_context_get_primary_image_handle(context.get(), &raw_handle), "damaged", why))
        return {};
    const std::unique_ptr<const heif_image_handle, HandleRelease> handle(raw_handle);
    why = OverBounds(handle.get());
    if (!why.empty())
        return {};

    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    const std::unique_ptr<heif_decoding_options, OptionsFree> options(
        heif_decoding_options_alloc());
    if (!options) {
        why = "no memory to decode it";
        return {};
    }
    // The picture's turn and mirror (irot, imir) and its crop are applied by
    // libheif; an EXIF orientation only where the file has neither, as some
    // encoders leave the turn to EXIF alone.
    const QImageIOHandler::Transformations exif_turn =
        TurnedByProperties(file) ? QImageIOHandler::TransformationNone : ExifTurnOf(handle.get());
    options->ignore_transformations = 0;
    options->convert_hdr_to_8bit = 1;
    heif_image* decoded = nullptr;
    if (Failed(heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB,
                                 heif_chroma_interleaved_RGBA, options.get()),
               "cannot be decoded", why))
        return {};
    QImage image =
        WrapDecoded(decoded, alpha, heif_image_handle_is_premultiplied_alpha(handle.get()) != 0);
    if (image.isNull())
        why = "cannot be decoded: no pixels";
    ApplyTurn(image, exif_turn);
    return image;
}

}  // namespace platform
