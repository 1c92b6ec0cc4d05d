#pragma once

// Our fractal pictures, drawn straight at the size the show fits them to.

#include <QFile>
#include <QImage>
#include <string>

namespace platform {

// True when the open file begins like a fractal picture; reads nothing away.
bool LooksLikeFractalPicture(QFile& file);

// The fractal picture in the open file, drawn at the size the show fits it to
// on the screen, as a Format_RGB32 image; a null image when the file is
// damaged or claims more than the codec takes, with the reason in why.
QImage ReadFractalPicture(QFile& file, std::string& why);

}  // namespace platform
