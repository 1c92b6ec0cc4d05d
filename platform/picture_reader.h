#pragma once

// Reading picture files with Qt's image readers, at no more than the size the
// show needs.

#include <QImage>

namespace platform {

// The largest picture, in pixels, whose header a file may declare; larger
// ones are refused before any pixel is decoded.
inline constexpr long long kMaxDeclaredPixels = 1LL << 30;

// The picture at a code page 932 path, told by its content, with its EXIF
// orientation applied. A picture larger than the screen comes at a reduced
// size that still covers what the show fits it to. A null image when the
// file cannot be read or is no picture Qt decodes.
QImage ReadPictureFile(const char* cp932_path);

}  // namespace platform
