#pragma once

// What a masked transfer looks up before it draws.

#include "win16/gdi/object_records.h"

namespace win16::gdi {

struct MaskBlitSetup {
    const DeviceContext* destination = nullptr;
    Surface* to = nullptr;
    // The source context, when an operation reads one.
    const DeviceContext* source = nullptr;
    // The destination's brush, when an operation reads a pattern.
    const BrushObject* brush = nullptr;
    const Surface* mask = nullptr;
    // Operation indices for mask bits 1 and 0.
    BYTE fore = 0;
    BYTE back = 0;
};

}  // namespace win16::gdi
