#pragma once

// Cursors from a module's resources (image_resources.h), as LoadCursor finds
// them for a module other than the system's.

#include "win16/user/user_types.h"

// Ends a cursor loaded from resources; FALSE for a system cursor or a handle
// that names no cursor. A destroyed cursor that was shown is hidden.
BOOL DestroyCursor(HCURSOR cursor);

namespace win16::user {

// A new handle for cursor id of module instance; 0 when it has none.
HCURSOR LoadResourceCursor(HINSTANCE instance, WORD id);

}  // namespace win16::user
