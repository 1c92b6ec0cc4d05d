#pragma once

// Our fractal pictures, drawn straight at the size the show fits them to.

#include <QFile>
#include <QImage>

namespace platform {

// True when the open file begins like a fractal picture; reads nothing away.
bool LooksLikeFractalPicture(QFile& file);

// The fractal picture in the open file, drawn at the size the show fits it to
// on the screen, as a Format_RGB32 image; a null image when the file is
// damaged or claims more than the codec takes.
QImage ReadFractalPicture(QFile& file);

}  // namespace platform
