#pragma once

// A check Qt's BMP reader leaves to its callers.

#include <QIODevice>

namespace platform {

// Whether the BMP file open on device sets every pixel its header declares.
// Qt's reader hands back the pixels a file leaves out (a short uncompressed
// file's missing rows, what a run-length file skips or ends early on) as
// whatever memory held before, so such a file is refused rather than shown
// with noise. Reads by peeking; the device stays where it was.
bool BmpSetsEveryPixel(QIODevice& device);

}  // namespace platform
