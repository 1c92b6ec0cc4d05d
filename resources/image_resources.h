#pragma once

// The program's bitmaps, cursors and icons, for the Register*Resources calls
// at start.

#include <span>

#include "win16/user/image_resources.h"

namespace resources {

inline constexpr WORD IDB_TITLE_PICTURE = 701;  // 298 x 140, 8 bits per pixel
inline constexpr WORD IDC_DRAG_CURSOR = 700;
inline constexpr const char* kIconName = "ICO_PVX";

std::span<const BitmapResource> BitmapResources();
std::span<const CursorResource> CursorResources();
std::span<const IconResource> IconResources();

}  // namespace resources
