#pragma once

// Our fractal pictures, drawn straight at the size the show fits them to.

#include <QFile>
#include <QImage>
#include <QSize>
#include <atomic>
#include <string>

namespace platform {

// True when the open file begins like a fractal picture; reads nothing away.
bool LooksLikeFractalPicture(QFile& file);

// The fractal picture in the open file, drawn at the size the show fits it to
// on a screen of the given size, as a Format_RGB32 image; a null image when
// the file is damaged or claims more than the codec takes, with the reason in
// why. Once cancel is set it stops at the drawing's next step with a null
// image.
QImage ReadFractalPicture(QFile& file, QSize screen, std::string& why,
                          const std::atomic<bool>* cancel = nullptr);

}  // namespace platform
