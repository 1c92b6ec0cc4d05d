#pragma once

// Icons from a module's resources (image_resources.h), by name.

#include <span>

#include "win16/user/image_resources.h"
#include "win16/user/user_types.h"

// The icon name of module instance, or for no module and an IDI_ number one
// of the system's (system_icons.h); the same handle for the same icon for
// the rest of the run. 0 when there is none of that name.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);

namespace win16::user {

// The sizes of an icon from LoadIcon, smallest first; empty for a handle
// that names no icon.
std::span<const IconImage> IconImagesOf(HICON icon);

}  // namespace win16::user
