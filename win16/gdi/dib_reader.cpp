/*
 * Validates a device-independent bitmap's header once and then turns its packed rows into
 * 0x00RRGGBB words. Open checks the declared sizes against info_size before reading what they
 * cover, and works out row length, channel masks and colour table. Pixel and DecodeRow check
 * neither row nor column, so the caller keeps x within the width and passes a pointer to a full
 * row.
 */
#include "win16/gdi/dib_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "win16/gdi/pixel_conversion.h"

namespace win16::gdi {
namespace {

// Built byte by byte, so the address needs no alignment and the value is read as little-endian on
// any machine.
std::uint32_t Load32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
           (std::uint32_t{at[3]} << 24);
}

std::uint32_t Load16(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8);
}

bool ValidBitCount(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Masks at 40 bytes in, after a plain header or inside a longer one.
constexpr std::size_t kMaskOffset = 40;
// Far past the longest header there is, so a wild size is refused even when
// the caller cannot say how much may be read.
constexpr DWORD kMaxHeaderSize = 4096;

}  // namespace

std::optional<DibReader::Channel> DibReader::Channel::Of(std::uint32_t mask) {
    // A zero mask would also make both shifts below 32 bits wide, which is undefined.
    if (mask == 0)
        return std::nullopt;
    Channel channel;
    channel.mask = mask;
    // For 0x07E0 the shift is 5 and the count 6; 0x07E0 >> 5 is 0x3F, six ones, so it passes.
    // 0x0500 gives 5 against 3 and is refused.
    channel.shift = std::countr_zero(mask);
    channel.bits = std::popcount(mask);
    // A split mask leaves gaps between its lowest and highest bit.
    if ((mask >> channel.shift) != (std::uint32_t{0xFFFFFFFF} >> (32 - channel.bits)))
        return std::nullopt;
    if (channel.bits < 8) {
        const unsigned top = (1u << channel.bits) - 1;
        // Scales to 0..255 with rounding: with 5 bits top is 31, and 16 becomes (4080 + 15) / 31 =
        // 132.
        for (unsigned value = 0; value <= top; ++value)
            channel.widened[value] = std::uint8_t((value * 255 + top / 2) / top);
    }
    return channel;
}

std::optional<DibReader> DibReader::Open(const void* info, std::size_t info_size, UINT usage,
                                         const PaletteObject* palette) {
    if (info == nullptr || info_size < sizeof(BITMAPINFOHEADER))
        return std::nullopt;
    if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)
        return std::nullopt;
    const auto* bytes = static_cast<const std::uint8_t*>(info);
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    if (header.biSize < sizeof header || header.biSize > info_size ||
        header.biSize > kMaxHeaderSize)
        return std::nullopt;
    // The lowest 32-bit height is refused because negating it for height_ would overflow.
    if (!ValidBitCount(header.biBitCount) || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biHeight == std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    const bool bitfields = header.biCompression == BI_BITFIELDS;
    if (header.biCompression != BI_RGB &&
        !(bitfields && (header.biBitCount == 16 || header.biBitCount == 32)))
        return std::nullopt;

    DibReader reader;
    reader.width_ = header.biWidth;
    reader.height_ = header.biHeight > 0 ? header.biHeight : -header.biHeight;
    reader.bottom_up_ = header.biHeight > 0;
    reader.bit_count_ = header.biBitCount;
    // Rounds the row up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, 12 bytes.
    const std::uint64_t row_bytes =
        (std::uint64_t(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    // The product stays under 2^64 even for the largest width and height, so the comparison sees
    // the true size.
    if (row_bytes * std::uint64_t(reader.height_) > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    reader.row_bytes_ = std::size_t(row_bytes);

    std::uint64_t table_at = header.biSize;
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (header.biBitCount == 32) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
    }
    if (bitfields) {
        // Three masks after a 40-byte header push the table to 52; in a header of 52 bytes or more
        // they lie inside, and the table still follows biSize.
        table_at = std::max<std::uint64_t>(table_at, kMaskOffset + sizeof masks);
        if (table_at > info_size)
            return std::nullopt;
        for (int i = 0; i < 3; ++i)
            masks[i] = Load32(bytes + kMaskOffset + 4 * i);
        const std::uint32_t limit = header.biBitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
        if ((masks[0] & masks[1]) || (masks[0] & masks[2]) || (masks[1] & masks[2]) ||
            ((masks[0] | masks[1] | masks[2]) & ~limit))
            return std::nullopt;
    }
    if (header.biBitCount >= 16) {
        for (int i = 0; i < 3; ++i) {
            const std::optional<Channel> channel = Channel::Of(masks[i]);
            if (!channel)
                return std::nullopt;
            reader.channels_[std::size_t(i)] = *channel;
        }
    }

    // The table: biClrUsed entries, at most one per pixel value below 16
    // bits, all of them when 0; above, only what biClrUsed declares.
    std::uint64_t entries = header.biClrUsed;
    if (header.biBitCount <= 8) {
        const std::uint64_t all = std::uint64_t{1} << header.biBitCount;
        // An 8-bit bitmap declaring 300 entries is held to 256, which also bounds the writes to
        // table_ below.
        entries = entries == 0 ? all : std::min(entries, all);
    }
    const std::uint64_t entry_bytes = usage == DIB_PAL_COLORS ? 2 : 4;
    // Summed in 64 bits, so a huge biClrUsed cannot wrap round to a value below info_size.
    const std::uint64_t header_bytes = table_at + entries * entry_bytes;
    if (header_bytes > info_size)
        return std::nullopt;
    reader.header_bytes_ = std::size_t(header_bytes);
    if (header.biBitCount <= 8) {
        const std::uint8_t* table = bytes + table_at;
        for (std::size_t i = 0; i < entries; ++i) {
            if (usage == DIB_RGB_COLORS) {
                const std::uint8_t* quad = table + 4 * i;
                reader.table_[i] =
                    (std::uint32_t{quad[2]} << 16) | (std::uint32_t{quad[1]} << 8) | quad[0];
            } else {
                const std::uint32_t index = Load16(table + 2 * i);
                // An index past the palette, or no palette at all, leaves the entry as it stands
                // rather than failing the whole bitmap.
                if (palette != nullptr && index < palette->entries.size())
                    reader.table_[i] = PixelOfColour(palette->entries[index] & 0x00FFFFFF);
            }
        }
    }
    return reader;
}

bool DibReader::PlainWords() const {
    return bit_count_ == 32 && channels_[0].mask == 0x00FF0000 && channels_[1].mask == 0x0000FF00 &&
           channels_[2].mask == 0x000000FF;
}

std::uint32_t DibReader::Pixel(const std::uint8_t* row, int x) const {
    const std::size_t at = std::size_t(x);
    // Narrow pixels are packed from the high end of each byte: at 1 bit, x = 10 is row[1] shifted
    // right by 5; at 4 bits, x = 3 is the low half of row[1].
    switch (bit_count_) {
        case 1:
            return table_[(row[at / 8] >> (7 - at % 8)) & 1u];
        case 4:
            return table_[(row[at / 2] >> (at % 2 ? 0 : 4)) & 0x0Fu];
        case 8:
            return table_[row[at]];
        case 16:
            return Masked(Load16(row + 2 * at));
        case 24:
            return (std::uint32_t{row[3 * at + 2]} << 16) | (std::uint32_t{row[3 * at + 1]} << 8) |
                   row[3 * at];
        default:
            return Masked(Load32(row + 4 * at));
    }
}

void DibReader::DecodeRow(const std::uint8_t* row, int first, int count, std::uint32_t* out) const {
    // Skips choosing the depth for each pixel; in this layout only the top byte has to be cleared.
    if (PlainWords()) {
        for (int i = 0; i < count; ++i)
            out[i] = Load32(row + 4 * std::size_t(first + i)) & 0x00FFFFFF;
        return;
    }
    for (int i = 0; i < count; ++i)
        out[i] = Pixel(row, first + i);
}

}  // namespace win16::gdi
