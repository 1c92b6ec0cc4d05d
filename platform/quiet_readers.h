#pragma once

// Keeps the chatter of Qt's image readers and of the libraries under them
// out of stderr: libpng's warnings ("iCCP: known incorrect sRGB profile")
// come through Qt's qt.gui.imageio category, libtiff's through
// qt.imageformats.tiff. A show reads the same files again and again, and
// the one note per skipped file says what matters.

namespace platform {

// Turns those categories off for the process; QT_LOGGING_RULES still turns
// them back on. More calls do nothing.
void QuietenPictureReaders();

}  // namespace platform
