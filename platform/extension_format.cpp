/*
 * Decides from a file's name, then from its last bytes, whether to read it as TGA. Without the
 * .tga ending both result fields stay empty; with it, the footer check yields either the format or
 * a refusal text.
 */
#include "platform/extension_format.h"

#include <string_view>

namespace platform {
namespace {

// end must be in lower case, as only text is folded, and only its ASCII letters.
bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    if (text.size() < end.size())
        return false;
    text.remove_prefix(text.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] - 'A' + 'a') : text[i];
        if (c != end[i])
            return false;
    }
    return true;
}

constexpr qint64 kTgaHeaderBytes = 18;
// The explicit length keeps the closing NUL in the comparison.
constexpr std::string_view kTgaSignature{"TRUEVISION-XFILE.\0", 18};
// The footer: extension area offset, developer area offset, signature.
constexpr qint64 kTgaFooterBytes = 8 + qint64(kTgaSignature.size());

bool EndsWithTgaFooter(QFile& file) {
    const qint64 size = file.size();
    // Header and footer together need 18 + 26 = 44 bytes.
    if (size < kTgaHeaderBytes + kTgaFooterBytes)
        return false;
    const qint64 at = file.pos();
    bool footer = false;
    if (file.seek(size - qint64(kTgaSignature.size()))) {
        const QByteArray end = file.read(qint64(kTgaSignature.size()));
        footer = std::string_view(end.constData(), std::size_t(end.size())) == kTgaSignature;
    }
    file.seek(at);
    return footer;
}

}  // namespace

ExtensionFormat FormatByExtension(const std::string& fs_path, QFile& file) {
    if (!EndsWithIgnoringCase(fs_path, ".tga"))
        return {};
    if (EndsWithTgaFooter(file))
        return {.format = "tga", .refusal = {}};
    return {.format = {},
            .refusal = "a TGA file without the TGA 2.0 footer, which this program does not read"};
}

}  // namespace platform
