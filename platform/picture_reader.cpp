#include "platform/picture_reader.h"

#include <QByteArray>
#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>
#include <QSize>
#include <string>

#include "win16/gdi/surface.h"
#include "win16/kernel/cp932.h"
#include "win16/user/system_metrics.h"

namespace platform {
namespace {

// The size the show fits w0 x h0 to on the screen, never larger: the same
// arithmetic as the engine's, in 64 bits so no side is misread.
QSize FittedSize(long long w0, long long h0) {
    const long long screen_w = GetSystemMetrics(SM_CXSCREEN);
    const long long screen_h = GetSystemMetrics(SM_CYSCREEN);
    long long w = w0;
    long long h = h0;
    if (w > screen_w) {
        h = screen_w * h0 / w0;
        w = screen_w;
    }
    if (h > screen_h) {
        w = screen_h * w0 / h0;
        h = screen_h;
    }
    return QSize(int(std::max(1LL, w)), int(std::max(1LL, h)));
}

// The smallest of full, 1/2, 1/4 and 1/8 size (rounded up, as a JPEG decoder
// scales in its transform) that still covers fitted.
QSize ReducedSize(QSize full, QSize fitted) {
    QSize best = full;
    for (int shift = 1; shift <= 3; ++shift) {
        const QSize reduced((full.width() + (1 << shift) - 1) >> shift,
                            (full.height() + (1 << shift) - 1) >> shift);
        if (reduced.width() < fitted.width() || reduced.height() < fitted.height())
            break;
        best = reduced;
    }
    return best;
}

bool TransposesSides(QImageIOHandler::Transformations transformation) {
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

}  // namespace

QImage ReadPictureFile(const char* cp932_path) {
    std::string fs_path;
    if (cp932_path == nullptr || *cp932_path == '\0' ||
        !win16::PathToFileSystem(cp932_path, fs_path))
        return {};
    QFile file(QFile::decodeName(QByteArray::fromStdString(fs_path)));
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return {};
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize declared = reader.size();
    if (!declared.isValid() ||
        static_cast<long long>(declared.width()) * declared.height() > kMaxDeclaredPixels)
        return {};
    const bool transposed = TransposesSides(reader.transformation());
    const QSize shown = transposed ? declared.transposed() : declared;
    const QSize fitted = FittedSize(shown.width(), shown.height());
    if (reader.supportsOption(QImageIOHandler::ScaledSize)) {
        const QSize reduced = ReducedSize(shown, fitted);
        if (reduced != shown)
            reader.setScaledSize(transposed ? reduced.transposed() : reduced);
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Readers that decode at full size only still hand the show no more than
    // a surface may hold.
    if (!win16::gdi::Surface::SizeAllowed(win16::gdi::PixelFormat::Xrgb32, image.width(),
                                          image.height()))
        image = image.scaled(FittedSize(image.width(), image.height()), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    return image;
}

}  // namespace platform
