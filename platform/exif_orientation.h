#pragma once

// The EXIF orientation of a JPEG, PNG or WebP file, in every form cameras
// and tools write it, and the turn it asks for.

#include <QIODevice>
#include <QImage>
#include <QImageIOHandler>

namespace platform {

// The turn the EXIF orientation of the picture open on device asks for, by
// its reader's format name: a JPEG's APP1 segment, a PNG's eXIf chunk, a
// WebP's EXIF chunk, read with libexif, which takes the tag whatever integer
// type it was written as. TransformationNone for other formats, and when
// there is no orientation or it is out of range. The device is left where
// it was.
QImageIOHandler::Transformations FileExifTurn(QIODevice& device, const QByteArray& format);

// The turn the EXIF block exif asks for, with or without its "Exif\0\0"
// header; TransformationNone when it has no orientation in range.
QImageIOHandler::Transformations ExifTurn(const QByteArray& exif);

// image mirrored and flipped as turn says, then turned a quarter clockwise
// when it says so: the order in which an EXIF orientation is undone.
void ApplyTurn(QImage& image, QImageIOHandler::Transformations turn);

}  // namespace platform
