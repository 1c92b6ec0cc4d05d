// The fast masked transfer onto colour: each pixel takes the source, keeps
// the destination or takes one colour, as its mask bit picks, in one pass.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "win16/gdi/mask_blt.h"
#include "win16/gdi/mask_blt_setup.h"
#include "win16/gdi/masked_rows.h"
#include "win16/gdi/pixel_conversion.h"
#include "win16/gdi/raster_clip.h"
#include "win16/gdi/raster_paths.h"
#include "win16/gdi/rop3.h"

namespace win16::gdi {
namespace {

// Above this many bytes the destination rows would not stay in the cache.
constexpr long long kStreamingBytes = 4LL << 20;

struct Operand {
    MaskOperand kind;
    std::uint32_t value = 0;
};

// The operations that give each pixel one operand as it stands.
std::optional<Operand> OperandOf(BYTE index, const MaskBlitSetup& setup) {
    switch (index) {
        case Rop3Index(SRCCOPY):
            return Operand{MaskOperand::Source};
        case Rop3Index(DSTCOPY):
            return Operand{MaskOperand::Destination};
        case Rop3Index(BLACKNESS):
            return Operand{MaskOperand::Constant, 0};
        case Rop3Index(WHITENESS):
            return Operand{MaskOperand::Constant, PixelMask(PixelFormat::Xrgb32)};
        case Rop3Index(PATCOPY):
            // A solid brush is one colour everywhere.
            if (setup.brush == nullptr || setup.brush->pattern)
                return std::nullopt;
            return Operand{MaskOperand::Constant,
                           BrushPixel(*setup.brush, *setup.destination, PixelFormat::Xrgb32, 0, 0)};
        default:
            return std::nullopt;
    }
}

}  // namespace

bool FastMaskBlt(const MaskBlitSetup& setup, int x, int y, int w, int h, int sx, int sy, int mx,
                 int my) {
    Surface& to = *setup.to;
    if (to.Format() != PixelFormat::Xrgb32)
        return false;
    const std::optional<Operand> fore = OperandOf(setup.fore, setup);
    const std::optional<Operand> back = OperandOf(setup.back, setup);
    if (!fore || !back)
        return false;
    const Surface* from = setup.source != nullptr ? &SurfaceOf(*setup.source) : nullptr;
    // Rows are read and written in one pass, so the source must be apart from
    // the destination and need no conversion.
    if (from != nullptr && (from == &to || from->Format() != PixelFormat::Xrgb32))
        return false;
    const Surface& mask = *setup.mask;

    ClipSpan columns = ClipAxis(w, x, to.Width(), from != nullptr, sx, from ? from->Width() : 0);
    ClipSpan rows = ClipAxis(h, y, to.Height(), from != nullptr, sy, from ? from->Height() : 0);
    columns = {std::max(columns.first, -(long long)mx),
               std::min(columns.last, (long long)mask.Width() - mx)};
    rows = {std::max(rows.first, -(long long)my),
            std::min(rows.last, (long long)mask.Height() - my)};
    if (columns.first >= columns.last || rows.first >= rows.last)
        return true;

    const MaskedRowOps ops{.fore = fore->kind,
                           .back = back->kind,
                           .fore_value = fore->value,
                           .back_value = back->value};
    const long long width = columns.last - columns.first;
    const bool stream = width * (rows.last - rows.first) * 4 >= kStreamingBytes;
    std::uint8_t* to_bytes = to.Bytes().data();
    const std::size_t to_pitch = std::size_t(to.WidthBytes());
    const std::uint8_t* from_bytes = from != nullptr ? from->Bytes().data() : nullptr;
    const std::size_t from_pitch = from != nullptr ? std::size_t(from->WidthBytes()) : 0;
    const std::uint8_t* mask_bytes = mask.Bytes().data();
    const std::size_t mask_pitch = std::size_t(mask.WidthBytes());
    for (long long j = rows.first; j < rows.last; ++j) {
        auto* dst = reinterpret_cast<std::uint32_t*>(to_bytes + std::size_t(y + j) * to_pitch) +
                    (x + columns.first);
        const std::uint32_t* src = from_bytes != nullptr
                                       ? reinterpret_cast<const std::uint32_t*>(
                                             from_bytes + std::size_t(sy + j) * from_pitch) +
                                             (sx + columns.first)
                                       : nullptr;
        MaskedColourRow(ops, dst, src, mask_bytes + std::size_t(my + j) * mask_pitch,
                        mx + columns.first, std::size_t(width), stream);
    }
    return true;
}

}  // namespace win16::gdi
