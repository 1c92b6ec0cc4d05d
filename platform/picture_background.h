#pragma once

// What a picture's transparent parts show: the show's background colour,
// black or white, which the show names before it reads its first picture.

#include <QImage>
#include <QRgb>

namespace platform {

// Black until told otherwise, as the settings' default is.
void SetPictureBackground(bool black);
QRgb PictureBackground();

// Puts a picture with transparency over the background colour, so that it is
// opaque afterwards. A palette picture keeps its palette: the colours of its
// table are put over the background instead of its pixels. A picture without
// transparency is left as it is.
void FlattenOnBackground(QImage& image);

}  // namespace platform
