#pragma once

// One dialog of the program, made modeless from its template with its own
// procedure, shown, drawn and taken as a picture with a caption bar above
// it, as a window manager would frame it.

#include <QImage>

#include "win16/user/user_types.h"

// The picture of dialog template id with procedure; a null image when the
// dialog cannot be made.
QImage CaptureDialog(WORD id, FARPROC procedure, LPARAM init);
