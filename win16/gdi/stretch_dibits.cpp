// Scaled transfers from device-independent bitmaps, through the same axis
// rule as StretchBlt. The bitmap's colours reach a monochrome destination as
// any colour drawn on it does (white when at least half as bright as white);
// every stretch mode works as COLORONCOLOR, as the source is colour.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "win16/gdi/dib_reader.h"
#include "win16/gdi/object_records.h"
#include "win16/gdi/pixel_conversion.h"
#include "win16/gdi/rop3.h"
#include "win16/gdi/stretch_checked.h"
#include "win16/gdi/stretch_internal.h"

using win16::gdi::AxisMap;
using win16::gdi::DeviceContext;
using win16::gdi::DibReader;
using win16::gdi::PixelFormat;
using win16::gdi::StretchAxis;
using win16::gdi::Surface;

namespace {

struct Transfer {
    Surface& to;
    const DeviceContext& destination;
    const DibReader* from;
    const win16::gdi::BrushObject* brush;
    BYTE index;
    bool reads_destination;
};

std::uint32_t Converted(const Transfer& t, std::uint32_t pixel) {
    return t.to.Format() == PixelFormat::Mono1
               ? win16::gdi::MonoOfColour(win16::gdi::ColourOfPixel(pixel))
               : pixel;
}

void Put(const Transfer& t, int px, int py, std::uint32_t s) {
    const PixelFormat format = t.to.Format();
    const std::uint32_t p =
        t.brush ? win16::gdi::BrushPixel(*t.brush, t.destination, format, px, py) : 0;
    const std::uint32_t d = t.reads_destination ? t.to.Pixel(px, py) : 0;
    t.to.SetPixel(px, py, win16::gdi::ApplyRop3(t.index, p, s, d) & win16::gdi::PixelMask(format));
}

void StretchReference(const Transfer& t, const StretchAxis& ax, const StretchAxis& ay) {
    const long long top = std::max(ay.start, 0LL);
    const long long bottom = std::min(ay.start + ay.length, (long long)t.to.Height());
    const long long left = std::max(ax.start, 0LL);
    const long long right = std::min(ax.start + ax.length, (long long)t.to.Width());
    for (long long py = top; py < bottom; ++py) {
        const long long sy = ay.source_start + ay.SourceOffset(py - ay.start);
        for (long long px = left; px < right; ++px) {
            std::uint32_t s = 0;
            if (t.from != nullptr) {
                const long long sx = ax.source_start + ax.SourceOffset(px - ax.start);
                if (sx < 0 || sy < 0 || sx >= t.from->Width() || sy >= t.from->Height())
                    continue;
                s = Converted(t, t.from->Pixel(t.from->Row(int(sy)), int(sx)));
            }
            Put(t, int(px), int(py), s);
        }
    }
}

void StretchMapped(const Transfer& t, const AxisMap& columns, const AxisMap& rows) {
    for (long long r = 0; r < rows.Count(); ++r) {
        const int py = int(rows.first + r);
        const std::uint8_t* row = t.from ? t.from->Row(rows.source[r]) : nullptr;
        for (long long c = 0; c < columns.Count(); ++c) {
            const std::uint32_t s =
                t.from ? Converted(t, t.from->Pixel(row, columns.source[c])) : 0;
            Put(t, int(columns.first + c), py, s);
        }
    }
}

void Copy24(const std::uint8_t* at, std::uint8_t* out) {
    const std::uint32_t value =
        std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16);
    std::memcpy(out, &value, 4);
}

// Source copied onto colour: rows showing the same source row as the one
// above are copied from it; others are gathered through the column map,
// straight from the bits for 8, 24 and plain 32 bits per pixel, else from
// the needed part of the row decoded once.
void StretchCopyColour(const DibReader& from, Surface& to, const AxisMap& columns,
                       const AxisMap& rows) {
    const std::size_t count = std::size_t(columns.Count());
    const int* map = columns.source.data();
    const int first = std::min(map[0], map[count - 1]);
    const int last = std::max(map[0], map[count - 1]) + 1;
    std::vector<std::uint32_t> decoded;
    std::vector<int> local;
    const bool plain = from.PlainWords();
    const bool packed24 = from.BitCount() == 24;
    const bool indexed8 = from.BitCount() == 8;
    // At 24 bits a pixel is read as a 32-bit word and masked, except where
    // the word would run past the row: the pixels showing the last column,
    // which lie at one end of the map.
    std::vector<std::uint32_t> offsets;
    std::size_t safe_first = 0, safe_last = 0;
    if (plain)
        offsets = win16::gdi::WordOffsets(columns.source);
    if (packed24) {
        offsets.resize(count);
        for (std::size_t c = 0; c < count; ++c)
            offsets[c] = std::uint32_t(map[c]) * 3;
        safe_last = count;
        while (safe_first < count && offsets[safe_first] + 4 > from.RowBytes())
            ++safe_first;
        while (safe_last > safe_first && offsets[safe_last - 1] + 4 > from.RowBytes())
            --safe_last;
    }
    if (!plain && !packed24 && !indexed8) {
        decoded.resize(std::size_t(last - first));
        local.resize(count);
        for (std::size_t c = 0; c < count; ++c)
            local[c] = map[c] - first;
    }
    std::uint8_t* bytes = to.Bytes().data();
    const std::size_t stride = std::size_t(to.WidthBytes());
    const std::uint8_t* previous = nullptr;
    int previous_row = -1;
    for (long long r = 0; r < rows.Count(); ++r) {
        std::uint8_t* out =
            bytes + std::size_t(rows.first + r) * stride + std::size_t(columns.first) * 4;
        const int sy = rows.source[r];
        if (sy == previous_row) {
            std::memcpy(out, previous, count * 4);
        } else {
            const std::uint8_t* in = from.Row(sy);
            if (plain) {
                win16::gdi::GatherWords(in, offsets.data(), count, 0x00FFFFFF, out);
            } else if (packed24) {
                for (std::size_t c = 0; c < safe_first; ++c)
                    Copy24(in + offsets[c], out + c * 4);
                win16::gdi::GatherWords(in, offsets.data() + safe_first, safe_last - safe_first,
                                        0x00FFFFFF, out + safe_first * 4);
                for (std::size_t c = safe_last; c < count; ++c)
                    Copy24(in + offsets[c], out + c * 4);
            } else if (indexed8) {
                const std::uint32_t* table = from.Table().data();
                for (std::size_t c = 0; c < count; ++c)
                    std::memcpy(out + c * 4, &table[in[map[c]]], 4);
            } else {
                from.DecodeRow(in, first, last - first, decoded.data());
                for (std::size_t c = 0; c < count; ++c)
                    std::memcpy(out + c * 4, &decoded[std::size_t(local[c])], 4);
            }
        }
        previous = out;
        previous_row = sy;
    }
}

// Draws from a checked reader with its bits attached. Returns the source
// rectangle's height, as Windows does, however much of it clipping leaves.
int Draw(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
         const DibReader& reader, DWORD rop) {
    const DeviceContext* destination = win16::gdi::LookupDeviceContext(dc);
    if (destination == nullptr || w == 0 || h == 0 || sw == 0 || sh == 0)
        return 0;
    const BYTE index = win16::gdi::Rop3Index(rop);
    const win16::gdi::Rop3Operands operands = win16::gdi::kRop3Table[index];
    Surface& to = win16::gdi::SurfaceOf(*destination);
    const StretchAxis ax = StretchAxis::Make(x, w, sx, sw);
    StretchAxis ay = StretchAxis::Make(y, h, sy, sh);
    // Bottom-up rows are counted from the bottom, so the rectangle is turned
    // over into rows from the top; the picture itself stays upright.
    if (reader.BottomUp())
        ay.source_start = reader.Height() - (ay.source_start + ay.source_length);
    const int lines = int(std::min<long long>(ay.source_length, std::numeric_limits<int>::max()));
    const Transfer t{
        .to = to,
        .destination = *destination,
        .from = operands.source ? &reader : nullptr,
        .brush = operands.pattern ? win16::gdi::LookupBrush(destination->brush) : nullptr,
        .index = index,
        .reads_destination = operands.destination,
    };
    try {
        if (!win16::gdi::StretchFastPaths()) {
            StretchReference(t, ax, ay);
            return lines;
        }
        const bool with_source = t.from != nullptr;
        const AxisMap columns = win16::gdi::MapAxis(ax, to.Width(), with_source, reader.Width());
        const AxisMap rows = win16::gdi::MapAxis(ay, to.Height(), with_source, reader.Height());
        if (columns.Count() <= 0 || rows.Count() <= 0)
            return lines;
        if (index == win16::gdi::Rop3Index(SRCCOPY) && to.Format() == PixelFormat::Xrgb32)
            StretchCopyColour(reader, to, columns, rows);
        else
            StretchMapped(t, columns, rows);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return lines;
}

const win16::gdi::PaletteObject* PaletteOf(HDC dc) {
    const DeviceContext* context = win16::gdi::LookupDeviceContext(dc);
    return context ? win16::gdi::LookupPalette(context->palette) : nullptr;
}

}  // namespace

int StretchDIBits(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    std::optional<DibReader> reader =
        DibReader::Open(info, std::numeric_limits<std::size_t>::max(), usage, PaletteOf(dc));
    if (!reader || bits == nullptr)
        return 0;
    reader->Attach(static_cast<const std::uint8_t*>(bits));
    return Draw(dc, x, y, w, h, sx, sy, sw, sh, *reader, rop);
}

namespace win16::gdi {

int StretchDIBitsChecked(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                         const void* bits, std::size_t bits_size, const void* info,
                         std::size_t info_size, UINT usage, DWORD rop) {
    std::optional<DibReader> reader = DibReader::Open(info, info_size, usage, PaletteOf(dc));
    if (!reader || bits == nullptr || bits_size < reader->ImageBytes())
        return 0;
    reader->Attach(static_cast<const std::uint8_t*>(bits));
    return Draw(dc, x, y, w, h, sx, sy, sw, sh, *reader, rop);
}

int StretchPackedDib(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                     const void* packed, std::size_t size, UINT usage, DWORD rop) {
    std::optional<DibReader> reader = DibReader::Open(packed, size, usage, PaletteOf(dc));
    if (!reader || size - reader->HeaderBytes() < reader->ImageBytes())
        return 0;
    reader->Attach(static_cast<const std::uint8_t*>(packed) + reader->HeaderBytes());
    return Draw(dc, x, y, w, h, sx, sy, sw, sh, *reader, rop);
}

}  // namespace win16::gdi
