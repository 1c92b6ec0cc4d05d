/*
 * Turns a transfer's handles and operation code into the pointers and flags the drawing code works
 * from. The overload with a source starts from the one without and adds only the source context.
 */
#include "win16/gdi/blit_setup.h"

namespace win16::gdi {

std::optional<BlitSetup> SetUpBlit(HDC dst, DWORD rop) {
    const DeviceContext* destination = LookupDeviceContext(dst);
    if (destination == nullptr)
        return std::nullopt;
    const BYTE index = Rop3Index(rop);
    const Rop3Operands operands = kRop3Table[index];
    return BlitSetup{
        .destination = destination,
        .to = &SurfaceOf(*destination),
        .source = nullptr,
        .brush = operands.pattern ? LookupBrush(destination->brush) : nullptr,
        .index = index,
        .operands = operands,
    };
}

std::optional<BlitSetup> SetUpBlit(HDC dst, HDC src, DWORD rop) {
    std::optional<BlitSetup> setup = SetUpBlit(dst, rop);
    // A src that the operation does not read is not looked up, so even a dead one passes and
    // source stays nullptr.
    if (setup && setup->operands.source) {
        setup->source = LookupDeviceContext(src);
        if (setup->source == nullptr)
            return std::nullopt;
    }
    return setup;
}

}  // namespace win16::gdi
