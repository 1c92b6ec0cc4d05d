#include "platform/picture_reader.h"

#include <QByteArray>
#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>
#include <QLoggingCategory>
#include <QSize>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/decode_worker.h"
#include "platform/exif_orientation.h"
#include "platform/extension_format.h"
#include "platform/fit_size.h"
#include "platform/heif_picture.h"
#include "platform/jpeg_frame.h"
#include "platform/jpeg_memory_source.h"
#include "platform/jpeg_reduced_read.h"
#include "platform/picture_background.h"
#include "platform/picture_bmp_check.h"
#include "platform/picture_fif.h"
#include "platform/quiet_readers.h"
#include "platform/skip_report.h"
#include "platform/smooth_scale.h"
#include "win16/gdi/surface.h"
#include "win16/kernel/cp932.h"
#include "win16/kernel/outside_file.h"
#include "win16/user/system_metrics.h"

namespace platform {
namespace {

// The raster formats the show takes. Vector formats stay out: drawing their
// text needs a GUI application, which the show does not have.
constexpr std::array<std::string_view, 17> kFormats = {"bmp", "png", "jpeg", "gif",  "tiff", "webp",
                                                       "ppm", "pgm", "pbm",  "xpm",  "xbm",  "ico",
                                                       "cur", "tga", "wbmp", "icns", "mng"};

bool FormatTaken(const QByteArray& format) {
    return std::find(kFormats.begin(), kFormats.end(),
                     std::string_view(format.constData(), std::size_t(format.size()))) !=
           kFormats.end();
}

constexpr std::int64_t kMiB = std::int64_t{1} << 20;

std::string MiB(std::int64_t bytes) {
    return std::to_string((bytes + kMiB - 1) / kMiB) + " MiB";
}

std::string Sides(QSize size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

DecodedPicture Skip(const std::string& why) {
    return {.picture = {}, .why = why};
}

bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

// A file whose reads fail once cancel is set, so a reader stops taking in
// the picture: the rest of a JPEG's data then costs no decoding.
class CancellableFile : public QFile {
public:
    explicit CancellableFile(const std::atomic<bool>* cancel) : cancel_(cancel) {}

protected:
    qint64 readData(char* data, qint64 most) override {
        return Cancelled(cancel_) ? -1 : QFile::readData(data, most);
    }

private:
    const std::atomic<bool>* cancel_;
};

// The reason the JPEG open on file would take more memory to decode than
// the budget, or empty. A progressive or multi-scan JPEG holds every
// coefficient of the picture whatever size it is decoded at, so only its
// frame header can tell, before the decoder allocates.
std::string JpegOverBudget(QIODevice& file) {
    const std::optional<JpegFrame> frame = ReadJpegFrame(file);
    if (!frame || frame->coefficient_bytes <= kMaxDecodeBytes)
        return {};
    return "a progressive or multi-scan JPEG of " + Sides(QSize(frame->width, frame->height)) +
           " needs " + MiB(frame->coefficient_bytes) + " to decode, more than the " +
           MiB(kMaxDecodeBytes) + " allowed";
}

// The largest JPEG decoded from memory; a larger one is read a little at a
// time, so that it costs no memory of its own beyond what the decode takes.
constexpr qint64 kMaxJpegInMemory = qint64{64} << 20;

// Below 50 the JPEG reader takes its fast integer transform and plain colour
// upsampling.
constexpr int kFastJpegQuality = 49;

bool TransposesSides(QImageIOHandler::Transformations transformation) {
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

bool Covers(QSize size, QSize fitted) {
    return size.width() >= fitted.width() && size.height() >= fitted.height();
}

// Makes a decoded picture what the show draws: opaque over the background,
// at the size it is fitted to unless its reader already reduced it, and
// never beyond what a surface may hold.
DecodedPicture FitToShow(Picture picture, QSize screen, bool reduced_by_reader) {
    FlattenOnBackground(picture.image);
    if (picture.image.format() == QImage::Format_Indexed8)
        picture.colours = picture.image.colorTable();
    const QSize size = picture.image.size();
    const QSize fitted = FittedSize(size.width(), size.height(), screen);
    const bool too_big_for_surface = !win16::gdi::Surface::SizeAllowed(
        win16::gdi::PixelFormat::Xrgb32, size.width(), size.height());
    if ((!reduced_by_reader && size != fitted) || too_big_for_surface) {
        picture.image = SmoothlyScaled(std::move(picture.image), fitted);
        picture.top_bytes_clear = false;
    }
    if (picture.image.isNull())
        return Skip("no memory to fit it to the screen");
    return {.picture = std::move(picture), .why = {}};
}

}  // namespace

QSize FittedSize(long long w0, long long h0, QSize screen) {
    long long w = w0;
    long long h = h0;
    FitWithin(w, h, screen.width(), screen.height());
    return QSize(int(std::max(1LL, w)), int(std::max(1LL, h)));
}

QSize FittedSize(long long w0, long long h0) {
    return FittedSize(w0, h0, QSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
}

QSize ReducedSize(QSize full, QSize fitted) {
    for (int eighths = 1; eighths < 8; ++eighths) {
        const QSize reduced(int((std::int64_t(full.width()) * eighths + 7) / 8),
                            int((std::int64_t(full.height()) * eighths + 7) / 8));
        if (Covers(reduced, fitted))
            return reduced;
    }
    return full;
}

DecodedPicture DecodePictureFile(const std::string& fs_path, QSize screen,
                                 const PixelTarget& target, const std::atomic<bool>* cancel) {
    win16::OutsideFile opened = win16::OpenOutsideFile(fs_path, kMaxFileBytes);
    if (!opened.IsOpen())
        return Skip(opened.Reason());
    CancellableFile file(cancel);
    if (!file.open(opened.Release(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return Skip("cannot be read: " + file.errorString().toStdString());

    // Fractal pictures are recognised by their content before any of Qt's
    // readers is asked, so that one shows under any file name.
    if (LooksLikeFractalPicture(file)) {
        std::string why;
        Picture picture{.image = ReadFractalPicture(file, screen, why, cancel), .colours = {}};
        if (Cancelled(cancel))
            return {};
        return picture.image.isNull() ? Skip("damaged: " + why)
                                      : DecodedPicture{.picture = picture, .why = {}};
    }
    // Phone photos, which no reader of Qt's takes.
    if (LooksLikeHeifPicture(file)) {
        std::string why;
        Picture picture{.image = ReadHeifPicture(file, why), .colours = {}};
        if (Cancelled(cancel))
            return {};
        return picture.image.isNull() ? Skip(why) : FitToShow(std::move(picture), screen, false);
    }

    // Made before the reader, so that it outlasts it.
    JpegMemorySource memory(file);
    QImageReader reader(&file);
    const ExtensionFormat by_name = FormatByExtension(fs_path, file);
    if (by_name.format.isEmpty())
        reader.setDecideFormatFromContent(true);
    else
        reader.setFormat(by_name.format);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(int(kMaxDecodeBytes / kMiB));
    const QByteArray format = reader.format();
    if (format.isEmpty())
        return Skip(by_name.refusal.empty() ? "not a picture this program reads" : by_name.refusal);
    if (!FormatTaken(format))
        return Skip("a " + format.toStdString() + " file, which the show does not take");
    if (format == "bmp" && !BmpSetsEveryPixel(file))
        return Skip("damaged: the BMP leaves pixels unset or is cut short");
    // The declared size is checked before any pixel is decoded, so a forged
    // header costs neither memory nor time; the allocation limit refuses
    // what a reader would allocate beyond the budget all the same.
    const QSize declared = reader.size();
    if (declared.isValid() &&
        static_cast<long long>(declared.width()) * declared.height() > kMaxDeclaredPixels)
        return Skip("declares " + Sides(declared) + " pixels, more than " +
                    std::to_string(kMaxDeclaredPixels) + " in all");
    if (format == "jpeg") {
        const std::string over = JpegOverBudget(file);
        if (!over.empty())
            return Skip(over);
    }
    // A reader that decodes at full size makes a 32-bit copy to scale it, so
    // its pixels count four bytes each whatever it stores them in.
    if (format != "jpeg" && declared.isValid() &&
        std::int64_t(declared.width()) * declared.height() * 4 > kMaxDecodeBytes)
        return Skip("a picture of " + Sides(declared) + " needs more than the " +
                    MiB(kMaxDecodeBytes) + " allowed to decode");
    // Qt's JPEG reader takes an EXIF orientation only when it is written as
    // a SHORT, some cameras write a LONG, and its PNG and WebP readers take
    // none: those turns are ours to make.
    QImageIOHandler::Transformations own_turn = QImageIOHandler::TransformationNone;
    if (reader.transformation() == QImageIOHandler::TransformationNone)
        own_turn = FileExifTurn(file, format);
    // The JPEG reader scales by M/8 inside its transform. Asking for an M/8
    // size itself costs no pass of its own, and the smallest one that still
    // covers the fitted size keeps the decoded picture small: a 24-megapixel
    // photo for a 3840 x 2160 screen comes at 5/8, 36 MB rather than 96 MB,
    // in the same time. The sides go as stored, before the turn.
    // The JPEG reader keeps an image of the size and format it is about to
    // make, so a caller's memory can take the rows without a copy.
    Picture picture;
    bool decoded_here = false;
    if (format == "jpeg" && declared.isValid()) {
        const QImageIOHandler::Transformations transformation = reader.transformation() | own_turn;
        const bool transposed = TransposesSides(transformation);
        const QSize shown = transposed ? declared.transposed() : declared;
        const QSize reduced = ReducedSize(shown, FittedSize(shown.width(), shown.height(), screen));
        if (reduced != shown) {
            reader.setScaledSize(transposed ? reduced.transposed() : reduced);
            // A reduced picture is scaled again to its fitted size, which
            // hides what the reader's faster transform and plainer colour
            // upsampling give up; together they save about a fifth.
            reader.setQuality(kFastJpegQuality);
        }
        if (target && transformation == QImageIOHandler::TransformationNone)
            picture.image = target(reduced);
        // What the reader would make of a reduced colour picture, less its
        // pass that widens every row.
        decoded_here = reduced != shown && transformation == QImageIOHandler::TransformationNone &&
                       ReadReducedJpeg(file, reduced, picture.image) == ReducedJpegRead::Done;
    }
    // The reader keeps what it was told to do across a change of device, and
    // starts the file afresh: it may have been read past the header.
    if (!decoded_here && format == "jpeg") {
        reader.setDecideFormatFromContent(false);
        reader.setFormat(format);
        if (file.size() <= kMaxJpegInMemory && memory.Open())
            reader.setDevice(&memory);
        else if (file.seek(0))
            reader.setDevice(&file);
        else
            return Skip("cannot be read: " + file.errorString().toStdString());
    }
    picture.top_bytes_clear = decoded_here;
    if (!decoded_here && (!reader.read(&picture.image) || picture.image.isNull()))
        return Skip(by_name.refusal.empty() ? "damaged: " + reader.errorString().toStdString()
                                            : by_name.refusal);
    if (Cancelled(cancel))
        return {};
    ApplyTurn(picture.image, own_turn);
    // Other readers decode at full size; the show gets them at the size it
    // fits them to.
    return FitToShow(std::move(picture), screen, format == "jpeg");
}

Picture ReadPictureFile(const char* cp932_path, const PixelTarget& target) {
    if (cp932_path == nullptr || *cp932_path == '\0')
        return {};
    std::string fs_path;
    if (!win16::PathToFileSystem(cp932_path, fs_path)) {
        ReportSkipped(std::string("picture ") + cp932_path, "the name is not code page 932 text");
        return {};
    }
    QuietenPictureReaders();
    const QSize screen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    DecodedPicture decoded;
    if (const ABORTPROC check = CurrentAbortProc()) {
        std::optional<DecodedPicture> answered = DecodeAnswering(
            [fs_path, screen](const std::atomic<bool>& cancel) {
                return DecodePictureFile(fs_path, screen, {}, &cancel);
            },
            check);
        if (!answered)
            return {};
        decoded = std::move(*answered);
    } else {
        decoded = DecodePictureFile(fs_path, screen, target);
    }
    if (!decoded.why.empty())
        ReportSkipped("picture " + fs_path, decoded.why);
    return std::move(decoded.picture);
}

}  // namespace platform
