#pragma once

// The source of BitBlt and StretchBlt: the surface of a device context, its
// pixels converted as they reach the destination.

#include <cstdint>
#include <vector>

#include "win16/gdi/blit_setup.h"
#include "win16/gdi/pixel_conversion.h"
#include "win16/gdi/stretch_axis.h"

namespace win16::gdi {

class SurfaceSampler {
public:
    // The row of a sample and its block's rows.
    struct Row {
        int y = 0;
        long long first = 0;
        long long last = 0;
    };

    // combines: the transfer shrinks a monochrome source and keeps black (AND
    // of the block) when keep_black, else white (OR of the block). Colour is
    // never combined, since combining colour values bit by bit gives colours
    // that are in neither picture.
    SurfaceSampler(const Surface& from, const DeviceContext& source,
                   const DeviceContext& destination, PixelFormat to_format, bool combines,
                   bool keep_black)
        : from_(from),
          source_(source),
          destination_(destination),
          to_format_(to_format),
          combines_(combines),
          keep_black_(keep_black) {}

    int Width() const { return from_.Width(); }
    int Height() const { return from_.Height(); }
    Row RowAt(int y, long long first, long long last) const { return {y, first, last}; }
    std::uint32_t At(const Row& row, int x, long long first, long long last) const {
        const std::uint32_t raw = combines_ ? Combined(row, first, last) : from_.Pixel(x, row.y);
        return ConvertSourcePixel(raw, source_, from_.Format(), destination_, to_format_);
    }

    bool GathersInto(PixelFormat to) const {
        return from_.Format() == PixelFormat::Xrgb32 && to == PixelFormat::Xrgb32;
    }
    void PrepareColumns(const std::vector<int>& columns);
    void GatherRow(int y, std::uint8_t* out);

private:
    std::uint32_t Combined(const Row& row, long long first, long long last) const;

    const Surface& from_;
    const DeviceContext& source_;
    const DeviceContext& destination_;
    PixelFormat to_format_;
    bool combines_;
    bool keep_black_;
    std::vector<std::uint32_t> offsets_;
};

// BitBlt's and StretchBlt's transfer from setup's source context, or from
// none when the operation reads no source. A source drawn onto itself is read
// whole before any pixel is written. FALSE when memory runs out.
BOOL TransferFromSurface(const BlitSetup& setup, const StretchAxis& ax, const StretchAxis& ay);

}  // namespace win16::gdi
