#pragma once

// One dialog of the program, shown with its own procedure, drawn and taken as
// a picture with a caption bar above it, as a window manager would frame it.

#include <QImage>
#include <functional>

#include "win16/user/user_types.h"

// The picture of dialog template id, made modeless with procedure; a null
// image when the dialog cannot be made.
QImage CaptureDialog(WORD id, FARPROC procedure, LPARAM init);

// Calls open, which shows a modal dialog (a file dialog, a message box) and
// returns when it ends; the picture of that dialog once it has settled, after
// which it is cancelled. A null image when no dialog came up.
QImage CaptureModal(const std::function<void()>& open);
