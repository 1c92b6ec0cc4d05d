#pragma once

// A colour JPEG decoded at a reduced size straight into 32-bit rows, as Qt's
// reader decodes it when told the same size and a quality below 50, less the
// pass in which that reader widens each decoded row from three bytes to four.

#include <QIODevice>
#include <QImage>
#include <QSize>

namespace platform {

enum class ReducedJpegRead {
    Done,
    // Not a picture this read decodes the same as the reader would (no
    // colour, a reduction the reader would reach another way, a stream that
    // breaks): nothing of it counts, and the reader decodes the file.
    NotTaken,
};

// The JPEG on device, from its start, decoded at reduced, which must be a
// reduction of its sides by an M/8 the reader would choose for that size.
// into is used when it is a Format_RGB32 image of that size, else replaced;
// the top byte of every pixel comes 0. A stream cut short ends in grey rows,
// as it does with the reader. The device is left wherever this stopped.
ReducedJpegRead ReadReducedJpeg(QIODevice& device, QSize reduced, QImage& into);

}  // namespace platform
