#pragma once

// The one line the fallback display says: when the picture list is empty,
// where to add pictures.

#include "win16/gdi/gdi_types.h"

namespace platform {

// The result for which the hint is shown: the show found nothing to stage.
inline constexpr int kResultNothingToStage = 1;

// Draws the hint centred in a width x height screen on the given background
// and returns the box it took, or an empty box when it could not be drawn.
RECT DrawFallbackHint(HDC dc, int width, int height, bool black_background);

}  // namespace platform
