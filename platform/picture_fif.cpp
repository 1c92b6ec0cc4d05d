#include "platform/picture_fif.h"

#include <QByteArray>
#include <span>

#include "fif/fif.h"
#include "platform/picture_reader.h"

namespace platform {
namespace {

std::span<const std::uint8_t> BytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

}  // namespace

bool LooksLikeFractalPicture(QFile& file) {
    return fif::HasMagic(BytesOf(file.peek(16)));
}

QImage ReadFractalPicture(QFile& file, QSize screen, std::string& why,
                          const std::atomic<bool>* cancel) {
    const auto cancelled = [cancel] { return cancel != nullptr && cancel->load(); };
    const QByteArray bytes = file.readAll();
    if (cancelled())
        return {};
    fif::Info info;
    if (const fif::Error error = fif::ReadInfo(BytesOf(bytes), info); error != fif::Error::kNone) {
        why = fif::ErrorText(error);
        return {};
    }
    // The attractor is drawn at the fitted size itself, never larger.
    const QSize fitted = FittedSize(info.width, info.height, screen);
    fif::DecodeOptions options;
    options.cancel = cancel;
    const fif::DecodeResult decoded = fif::Decode(BytesOf(bytes), std::uint32_t(fitted.width()),
                                                  std::uint32_t(fitted.height()), options);
    if (decoded.error == fif::Error::kCancelled)
        return {};
    if (decoded.error != fif::Error::kNone || decoded.width == 0 || decoded.height == 0) {
        why = decoded.error != fif::Error::kNone ? fif::ErrorText(decoded.error) : "no pixels";
        return {};
    }
    if (cancelled())
        return {};
    QImage image(int(decoded.width), int(decoded.height), QImage::Format_RGB32);
    if (image.isNull()) {
        why = "no memory for its pixels";
        return {};
    }
    const std::uint8_t* from = decoded.rgb.data();
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x, from += 3)
            row[x] = qRgb(from[0], from[1], from[2]);
    }
    return image;
}

}  // namespace platform
