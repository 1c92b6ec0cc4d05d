#include "platform/picture_reader.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>
#include <QSize>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fit_size.h"
#include "platform/picture_bmp_check.h"
#include "platform/picture_fif.h"
#include "win16/gdi/surface.h"
#include "win16/kernel/cp932.h"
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

// A regular file of a size worth reading: a directory, a device or a pipe
// could block or never end.
bool PlainFileOfSaneSize(const std::string& fs_path) {
    struct stat info {};
    return ::stat(fs_path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
           info.st_size <= kMaxFileBytes;
}

// Below 50 the JPEG reader takes its fast integer transform and plain colour
// upsampling.
constexpr int kFastJpegQuality = 49;

bool TransposesSides(QImageIOHandler::Transformations transformation) {
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

bool Covers(QSize size, QSize fitted) {
    return size.width() >= fitted.width() && size.height() >= fitted.height();
}

}  // namespace

QSize FittedSize(long long w0, long long h0) {
    long long w = w0;
    long long h = h0;
    FitWithin(w, h, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return QSize(int(std::max(1LL, w)), int(std::max(1LL, h)));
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

Picture ReadPictureFile(const char* cp932_path, const PixelTarget& target) {
    std::string fs_path;
    if (cp932_path == nullptr || *cp932_path == '\0' ||
        !win16::PathToFileSystem(cp932_path, fs_path) || !PlainFileOfSaneSize(fs_path))
        return {};
    QFile file(QFile::decodeName(QByteArray::fromStdString(fs_path)));
    if (!file.open(QIODevice::ReadOnly))
        return {};

    // Fractal pictures are recognised by their content before any of Qt's
    // readers is asked, so that one shows under any file name.
    if (LooksLikeFractalPicture(file)) {
        Picture picture{.image = ReadFractalPicture(file), .colours = {}};
        return picture.image.isNull() ? Picture{} : picture;
    }

    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    if (!FormatTaken(format) || (format == "bmp" && !BmpSetsEveryPixel(file)))
        return {};
    // Qt's own allocation limit (256 MB by default) still refuses pixels a
    // reader would need beyond that; the declared size check comes first so a
    // forged header costs no time either.
    const QSize declared = reader.size();
    if (declared.isValid() &&
        static_cast<long long>(declared.width()) * declared.height() > kMaxDeclaredPixels)
        return {};
    // The JPEG reader scales by M/8 inside its transform. Asking for an M/8
    // size itself costs no pass of its own, and the smallest one that still
    // covers the fitted size keeps the decoded picture small: a 24-megapixel
    // photo for a 3840 x 2160 screen comes at 5/8, 36 MB rather than 96 MB,
    // in the same time. The sides go as stored, before the turn.
    // The JPEG reader keeps an image of the size and format it is about to
    // make, so a caller's memory can take the rows without a copy.
    Picture picture;
    if (format == "jpeg" && declared.isValid()) {
        const QImageIOHandler::Transformations transformation = reader.transformation();
        const bool transposed = TransposesSides(transformation);
        const QSize shown = transposed ? declared.transposed() : declared;
        const QSize reduced = ReducedSize(shown, FittedSize(shown.width(), shown.height()));
        if (reduced != shown) {
            reader.setScaledSize(transposed ? reduced.transposed() : reduced);
            // A reduced picture is scaled again to its fitted size, which
            // hides what the reader's faster transform and plainer colour
            // upsampling give up; together they save about a fifth.
            reader.setQuality(kFastJpegQuality);
        }
        if (target && transformation == QImageIOHandler::TransformationNone)
            picture.image = target(reduced);
    }
    if (!reader.read(&picture.image) || picture.image.isNull())
        return {};
    if (picture.image.format() == QImage::Format_Indexed8)
        picture.colours = picture.image.colorTable();
    // Other readers decode at full size; the show gets them at the size it
    // fits them to, which also keeps them within what a surface may hold.
    const QSize size = picture.image.size();
    const QSize fitted = FittedSize(size.width(), size.height());
    const bool too_big_for_surface = !win16::gdi::Surface::SizeAllowed(
        win16::gdi::PixelFormat::Xrgb32, size.width(), size.height());
    if ((format != "jpeg" && size != fitted) || too_big_for_surface)
        picture.image =
            picture.image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (picture.image.isNull())
        return {};
    return picture;
}

}  // namespace platform
