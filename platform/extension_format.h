#pragma once

// Formats without a magic number, which only a file's name can tell. Qt
// reads one such, TGA; every other format it reads is told by content.

#include <QByteArray>
#include <QFile>
#include <string>

namespace platform {

struct ExtensionFormat {
    // The format to read the file as; empty to tell it by content.
    QByteArray format;
    // Why a file of such a name cannot be read, when it cannot; empty else.
    std::string refusal;
};

// What the name at fs_path and the open file say. Only a name ending in
// ".tga" (any case) gives a format, and only for a file whose end is the
// TGA 2.0 footer, the only kind Qt's reader takes. Reads nothing away.
ExtensionFormat FormatByExtension(const std::string& fs_path, QFile& file);

}  // namespace platform
