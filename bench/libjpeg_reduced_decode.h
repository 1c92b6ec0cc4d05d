#pragma once

// libjpeg's own reduced decode of a JPEG, the yardstick the show's staging is
// measured against. Its own file, as libjpeg's TRUE and FALSE are macros.

#include <QByteArray>
#include <QImage>
#include <QSize>

// The largest of libjpeg's 1/8, 1/4 and 1/2 reductions of the JPEG in file
// whose picture still covers the size the show fits it to on screen, decoded
// into *out with libjpeg's default transform and upsampling; false when the
// file does not decode.
bool LibjpegReducedDecode(const QByteArray& file, QSize screen, QImage* out);
