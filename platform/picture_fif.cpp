/*
 * Recognises a fractal picture by its opening bytes and decodes it from memory. The header gives
 * the sides, the fitted size follows from them, and the codec then fills an image allocated at
 * that size. A failure puts its reason in why, while a cancel noticed here returns a null image
 * and leaves why untouched.
 */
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
    // A cancelled read can come back short, so the flag is tested before the bytes could be
    // reported as damaged.
    if (cancelled())
        return {};
    fif::Info info;
    if (const fif::Error error = fif::ReadInfo(BytesOf(bytes), info); error != fif::Error::kNone) {
        why = fif::ErrorText(error);
        return {};
    }
    // The attractor is drawn at the fitted size itself, never larger, and
    // straight into the image's rows.
    const QSize fitted = FittedSize(info.width, info.height, screen);
    QImage image(fitted, QImage::Format_RGB32);
    if (image.isNull()) {
        why = "no memory for its pixels";
        return {};
    }
    fif::DecodeOptions options;
    options.cancel = cancel;
    // The stride goes in pixels: a row of 400 bytes is passed as 100.
    const fif::Error error =
        fif::DecodeInto(BytesOf(bytes), std::uint32_t(image.width()), std::uint32_t(image.height()),
                        reinterpret_cast<std::uint32_t*>(image.bits()),
                        std::size_t(image.bytesPerLine()) / 4, options);
    // Tested ahead of other errors, and a drawing finished after the flag was set is dropped too.
    if (error == fif::Error::kCancelled || cancelled())
        return {};
    if (error != fif::Error::kNone) {
        why = fif::ErrorText(error);
        return {};
    }
    return image;
}

}  // namespace platform
