#pragma once

// The whole drawing layer, for callers that use much of it.

#include "win16/gdi/bitblt.h"
#include "win16/gdi/bitmap.h"
#include "win16/gdi/brush.h"
#include "win16/gdi/device_context.h"
#include "win16/gdi/fillrect.h"
#include "win16/gdi/gdi_types.h"
#include "win16/gdi/mask_blt.h"
#include "win16/gdi/memory_dc.h"
#include "win16/gdi/object_calls.h"
#include "win16/gdi/palette.h"
#include "win16/gdi/piece_blt.h"
