#pragma once

// Keeps the chatter of Qt's image readers and of the libraries under them
// (libpng's "iCCP: known incorrect sRGB profile", a reader's canRead()
// complaints) out of stderr: a show reads the same files again and again,
// and the one note per skipped file says what matters.

namespace platform {

// Drops those messages from here on, for the whole process; once is enough,
// more calls do nothing. Messages of any other kind go on as before. With
// QT_LOGGING_RULES set, nothing is dropped, so they can be looked at.
void QuietenPictureReaders();

}  // namespace platform
