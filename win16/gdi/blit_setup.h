#pragma once

// What every block transfer looks up before it draws, whether its source is
// a context or a bitmap in memory.

#include <optional>

#include "win16/gdi/object_records.h"
#include "win16/gdi/rop3.h"

namespace win16::gdi {

struct BlitSetup {
    const DeviceContext* destination = nullptr;
    Surface* to = nullptr;
    // The source context, when the transfer has one and the operation reads it.
    const DeviceContext* source = nullptr;
    // The destination's brush, when the operation reads a pattern.
    const BrushObject* brush = nullptr;
    BYTE index = 0;
    Rop3Operands operands{};
};

// nullopt for no live dst.
std::optional<BlitSetup> SetUpBlit(HDC dst, DWORD rop);
// Also nullopt when the operation reads a source and src is not live.
std::optional<BlitSetup> SetUpBlit(HDC dst, HDC src, DWORD rop);

}  // namespace win16::gdi
