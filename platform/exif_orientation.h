#pragma once

// The EXIF orientation of a JPEG, in every form cameras write it, and the
// turn it asks for.

#include <QIODevice>
#include <QImage>
#include <QImageIOHandler>

namespace platform {

// The turn the EXIF orientation of the JPEG open on device asks for, read
// from its APP1 segment with libexif, which takes the tag whatever integer
// type it was written as; TransformationNone when there is none or it is
// out of range. The device is left where it was.
QImageIOHandler::Transformations JpegExifTurn(QIODevice& device);

// The turn the EXIF block exif asks for, with or without its "Exif\0\0"
// header; TransformationNone when it has no orientation in range.
QImageIOHandler::Transformations ExifTurn(const QByteArray& exif);

// image mirrored and flipped as turn says, then turned a quarter clockwise
// when it says so: the order in which an EXIF orientation is undone.
void ApplyTurn(QImage& image, QImageIOHandler::Transformations turn);

}  // namespace platform
