#pragma once

// Reading device-independent bitmaps that arrive as a header, a colour table
// and rows of bits: the header is checked once, then pixels come out as
// colour pixels (0x00RRGGBB), rows counted from the top of the picture.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "win16/gdi/dib.h"
#include "win16/gdi/object_records.h"

namespace win16::gdi {

class DibReader {
public:
    // The reader of the header at info, of which info_size bytes may be read
    // (SIZE_MAX when the caller vouches for it). Colour table indices refer to
    // palette for DIB_PAL_COLORS. nullopt for a header that is not 1, 4, 8,
    // 16, 24 or 32 bits per pixel, uncompressed or BI_BITFIELDS at 16 or 32
    // with contiguous, disjoint, non-empty masks, of a positive width and a
    // non-zero height whose rows fit in 32 bits of bytes, and whose header,
    // masks and table fit in info_size.
    static std::optional<DibReader> Open(const void* info, std::size_t info_size, UINT usage,
                                         const PaletteObject* palette);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitCount() const { return bit_count_; }
    bool BottomUp() const { return bottom_up_; }
    // Bytes of header, masks and colour table: where the rows of a packed
    // bitmap start.
    std::size_t HeaderBytes() const { return header_bytes_; }
    std::size_t RowBytes() const { return row_bytes_; }
    std::size_t ImageBytes() const { return row_bytes_ * std::size_t(height_); }
    // True when the pixels are 32-bit words laid out as colour pixels, blue
    // in the low byte, so they copy without decoding.
    bool PlainWords() const;

    // The rows; they must hold ImageBytes().
    void Attach(const std::uint8_t* bits) { bits_ = bits; }
    // Row y of the picture, 0 at the top, whichever way the rows are stored.
    const std::uint8_t* Row(int y) const {
        const int stored = bottom_up_ ? height_ - 1 - y : y;
        return bits_ + std::size_t(stored) * row_bytes_;
    }
    std::uint32_t Pixel(const std::uint8_t* row, int x) const;
    // The colour pixel of each index, for up to 8 bits per pixel.
    const std::array<std::uint32_t, 256>& Table() const { return table_; }
    // Pixels [first, first + count) of row into out.
    void DecodeRow(const std::uint8_t* row, int first, int count, std::uint32_t* out) const;

private:
    // One colour channel of a 16 or 32 bit pixel: the masked bits, widened or
    // narrowed to 8.
    struct Channel {
        std::uint32_t mask = 0;
        int shift = 0;
        int bits = 0;
        // For fewer than 8 bits, the value with its bits repeated downwards,
        // so the largest value becomes 255.
        std::array<std::uint8_t, 128> widened{};

        static std::optional<Channel> Of(std::uint32_t mask);
        std::uint32_t Extract(std::uint32_t pixel) const {
            const std::uint32_t value = (pixel & mask) >> shift;
            return bits >= 8 ? value >> (bits - 8) : widened[value];
        }
    };

    std::uint32_t Masked(std::uint32_t pixel) const {
        return (channels_[0].Extract(pixel) << 16) | (channels_[1].Extract(pixel) << 8) |
               channels_[2].Extract(pixel);
    }

    int width_ = 0;
    int height_ = 0;
    int bit_count_ = 0;
    bool bottom_up_ = false;
    std::size_t row_bytes_ = 0;
    std::size_t header_bytes_ = 0;
    const std::uint8_t* bits_ = nullptr;
    // Colour pixels for every index a pixel of up to 8 bits can hold; those
    // past the table are black.
    std::array<std::uint32_t, 256> table_{};
    std::array<Channel, 3> channels_{};
};

}  // namespace win16::gdi
