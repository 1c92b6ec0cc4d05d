#pragma once

// The source of StretchDIBits: a checked device-independent bitmap with its
// rows attached. Its colours reach a monochrome destination as any colour
// drawn on it does; shrinking never combines, as the source is colour.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "win16/gdi/dib_reader.h"
#include "win16/gdi/pixel_conversion.h"

namespace win16::gdi {

class DibSampler {
public:
    using Row = const std::uint8_t*;

    DibSampler(const DibReader& from, PixelFormat to_format)
        : from_(from), to_mono_(to_format == PixelFormat::Mono1) {}

    int Width() const { return from_.Width(); }
    int Height() const { return from_.Height(); }
    Row RowAt(int y, long long, long long) const { return from_.Row(y); }
    std::uint32_t At(Row row, int x, long long, long long) const {
        const std::uint32_t pixel = from_.Pixel(row, x);
        return to_mono_ ? MonoOfColour(ColourOfPixel(pixel)) : pixel;
    }

    bool GathersInto(PixelFormat to) const { return to == PixelFormat::Xrgb32; }
    void PrepareColumns(const std::vector<int>& columns);
    // Straight from the bits for 8, 24 and plain 32 bits per pixel, else from
    // the needed part of the row decoded once.
    void GatherRow(int y, std::uint8_t* out);

private:
    enum class Gather { Plain, Packed24, Indexed8, Decoded };

    const DibReader& from_;
    bool to_mono_;
    Gather gather_ = Gather::Decoded;
    const std::vector<int>* columns_ = nullptr;
    // Byte offsets of the columns in a row, at 24 and plain 32 bits.
    std::vector<std::uint32_t> offsets_;
    // At 24 bits a pixel is read as a 32-bit word and masked, except where
    // the word would run past the row: the columns [0, safe_first) and
    // [safe_last, count), which show the last pixel at one end of the map.
    std::size_t safe_first_ = 0;
    std::size_t safe_last_ = 0;
    // For other depths: the span [first_, first_ + decoded_.size()) of the
    // row decoded, and each column's place in it.
    int first_ = 0;
    std::vector<std::uint32_t> decoded_;
    std::vector<int> local_;
};

}  // namespace win16::gdi
