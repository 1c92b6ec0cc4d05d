#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/win16/gdi/gdi_fixture.h"
#include "win16/gdi/bitmap_import.h"
#include "win16/gdi/masked_rows.h"
#include "win16/gdi/raster_paths.h"

namespace {

using gdi_test::FastPaths;

// Few colours, so a colour source often holds its context's background
// colour and colour to monochrome gives both bits.
constexpr std::uint32_t kPalette[] = {0x000000, 0xFFFFFF, 0x123456, 0xFEDCBA};

struct Picture {
    bool mono = false;
    int width = 1;
    int height = 1;
    // Row bytes as CreateBitmap takes them, padding bits included, or pixels.
    std::vector<BYTE> bits;
    std::vector<std::uint32_t> pixels;
};

enum class BrushKind { Solid, Stock, MonoPattern, ColourPattern };

struct Case {
    bool fill = false;
    // A MaskBlt, through mask at (mx, my), with rop as its two operations.
    bool masked = false;
    Picture mask;
    int mx = 0, my = 0;
    Picture destination;
    Picture source;
    bool same_surface = false;
    DWORD rop = SRCCOPY;
    int x = 0, y = 0, w = 0, h = 0, sx = 0, sy = 0;
    RECT rect{};
    COLORREF text = 0, background = 0, source_text = 0, source_background = 0;
    BrushKind brush = BrushKind::Solid;
    COLORREF brush_colour = 0;
    int stock = WHITE_BRUSH;
    Picture pattern;
};

// Fast operations, then ones with a pattern or without a source, which the
// fast paths leave to the reference.
constexpr DWORD kRops[] = {SRCCOPY,     SRCAND,    SRCPAINT, SRCINVERT, NOTSRCCOPY, SRCERASE,
                           NOTSRCERASE, MERGECOPY, PATCOPY,  PATINVERT, DSTINVERT,  0x00B8074A};

// The operations a masked transfer's fast path covers, then two it leaves to
// the reference.
constexpr DWORD kMaskRops[] = {SRCCOPY, DSTCOPY, PATCOPY, BLACKNESS, WHITENESS, SRCAND, MERGECOPY};

class Random {
public:
    explicit Random(unsigned seed) : engine_(seed) {}
    int Between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(engine_);
    }
    bool OneIn(int n) { return Between(1, n) == 1; }
    std::uint32_t Colour() {
        return OneIn(4) ? std::uint32_t(Between(0, 0xFFFFFF)) : kPalette[Between(0, 3)];
    }
    COLORREF Colourref() {
        const std::uint32_t c = Colour();
        return RGB(BYTE(c >> 16), BYTE(c >> 8), BYTE(c));
    }
    Picture Make(bool mono, int width, int height) {
        Picture picture{.mono = mono, .width = width, .height = height, .bits = {}, .pixels = {}};
        if (mono) {
            picture.bits.resize(std::size_t((width + 15) / 16 * 2 * height));
            for (BYTE& byte : picture.bits)
                byte = BYTE(Between(0, 255));
        } else {
            picture.pixels.resize(std::size_t(width * height));
            for (std::uint32_t& pixel : picture.pixels)
                pixel = Colour();
        }
        return picture;
    }
    Picture Make(bool mono) {
        // Now and then wide enough for the word loops to run many times.
        const int width = OneIn(8) ? Between(100, 300) : Between(1, 72);
        return Make(mono, width, Between(1, 12));
    }
    Picture Make() { return Make(OneIn(2)); }

private:
    std::mt19937 engine_;
};

// masked_only: every case a MaskBlt, mostly between colour surfaces, which
// the fast path covers.
Case MakeCase(unsigned iteration, bool masked_only = false) {
    Random random(iteration * 2654435761u + 1);
    Case c;
    c.fill = random.OneIn(4) && !masked_only;
    c.masked = !c.fill && (masked_only || random.OneIn(4));
    c.destination = c.masked ? random.Make(random.OneIn(4)) : random.Make();
    c.same_surface = !c.fill && random.OneIn(5);
    c.source =
        c.same_surface ? c.destination : (c.masked ? random.Make(random.OneIn(4)) : random.Make());
    c.rop = kRops[random.Between(0, int(std::size(kRops)) - 1)];
    if (random.OneIn(3))
        c.rop = kRops[random.Between(0, 4)];
    if (c.masked) {
        const auto pick = [&] {
            // Mostly the operations of the fast path.
            return kMaskRops[random.OneIn(5) ? random.Between(0, 6) : random.Between(0, 4)];
        };
        c.rop = MAKEROP4(pick(), pick());
    }
    const int dw = c.destination.width, dh = c.destination.height;
    const int sw = c.source.width, sh = c.source.height;
    c.x = random.Between(-8, dw + 2);
    c.y = random.Between(-4, dh + 1);
    c.w = random.Between(-1, std::max(dw, sw) + 10);
    c.h = random.Between(-1, std::max(dh, sh) + 4);
    c.sx = random.Between(-8, sw + 2);
    c.sy = random.Between(-4, sh + 1);
    if (c.same_surface && random.OneIn(2)) {
        // A short sideways scroll, so each row overlaps itself.
        c.sy = c.y;
        c.x = c.sx + random.Between(-12, 12);
        c.w = random.Between(1, dw);
    }
    c.mx = random.Between(-4, 10);
    c.my = random.Between(-2, 4);
    c.mask = random.Make(true, random.Between(1, c.w + 12), random.Between(1, c.h + 4));
    if (random.OneIn(3)) {
        // Whole surfaces, as the show blits them, through a mask of their size.
        c.x = c.y = c.sx = c.sy = c.mx = c.my = 0;
        c.w = dw;
        c.h = dh;
        c.mask = random.Make(true, dw, dh);
    }
    c.rect = {random.Between(-8, dw + 2), random.Between(-4, dh + 1), random.Between(-8, dw + 10),
              random.Between(-4, dh + 4)};
    c.text = random.Colourref();
    c.background = random.Colourref();
    c.source_text = random.Colourref();
    c.source_background = random.Colourref();
    c.brush = BrushKind(random.Between(0, 3));
    c.brush_colour = random.Colourref();
    c.stock = random.Between(WHITE_BRUSH, BLACK_BRUSH);
    // Patterns smaller than 8x8 repeat to fill the brush.
    const bool whole = random.OneIn(2);
    c.pattern = random.Make(c.brush == BrushKind::MonoPattern, whole ? 8 : random.Between(1, 8),
                            whole ? 8 : random.Between(1, 8));
    return c;
}

std::string Describe(const Case& c) {
    std::ostringstream out;
    const auto picture = [&](const Picture& p) {
        out << (p.mono ? "mono " : "colour ") << p.width << "x" << p.height;
    };
    out << "destination ";
    picture(c.destination);
    if (c.fill) {
        out << ", FillRect " << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
            << c.rect.bottom;
    } else {
        out << ", source ";
        if (c.same_surface)
            out << "the same";
        else
            picture(c.source);
        out << (c.masked ? ", MaskBlt rop " : ", BitBlt rop ") << std::hex << c.rop << std::dec
            << " to " << c.x << "," << c.y << " size " << c.w << "x" << c.h << " from " << c.sx
            << "," << c.sy;
        if (c.masked) {
            out << " through ";
            picture(c.mask);
            out << " at " << c.mx << "," << c.my;
        }
    }
    out << ", brush kind " << int(c.brush);
    return out.str();
}

HBITMAP Make(const Picture& p) {
    if (p.mono)
        return CreateBitmap(p.width, p.height, 1, 1, p.bits.data());
    return win16::gdi::CreateBitmapFromPixels(p.width, p.height, p.pixels.data(),
                                              std::size_t(p.width));
}

HBRUSH MakeBrush(const Case& c) {
    switch (c.brush) {
        case BrushKind::Solid:
            return CreateSolidBrush(c.brush_colour);
        case BrushKind::Stock:
            return HBRUSH(GetStockObject(c.stock));
        case BrushKind::MonoPattern:
        case BrushKind::ColourPattern:
            break;
    }
    const HBITMAP bits = Make(c.pattern);
    const HBRUSH brush = CreatePatternBrush(bits);
    DeleteObject(bits);
    return brush;
}

// A memory context drawing on a bitmap made from a picture.
struct PictureDc : win16::gdi::MemoryDc {
    explicit PictureDc(const Picture& p) : MemoryDc(0, Make(p)) {}
};

struct Outcome {
    int result;
    std::uint64_t checksum;
};

Outcome Draw(const Case& c, bool fast) {
    const FastPaths paths(fast);
    PictureDc destination(c.destination);
    PictureDc source(c.source);
    const HDC from = c.same_surface ? destination.Dc() : source.Dc();
    SetTextColor(destination.Dc(), c.text);
    SetBkColor(destination.Dc(), c.background);
    if (!c.same_surface) {
        SetTextColor(source.Dc(), c.source_text);
        SetBkColor(source.Dc(), c.source_background);
    }
    const HBRUSH brush = MakeBrush(c);
    int result;
    if (c.fill) {
        result = FillRect(destination.Dc(), &c.rect, brush);
    } else {
        const HGDIOBJ previous = SelectObject(destination.Dc(), brush);
        if (c.masked) {
            const HBITMAP mask = Make(c.mask);
            result = MaskBlt(destination.Dc(), c.x, c.y, c.w, c.h, from, c.sx, c.sy, mask, c.mx,
                             c.my, c.rop);
            DeleteObject(mask);
        } else {
            result = BitBlt(destination.Dc(), c.x, c.y, c.w, c.h, from, c.sx, c.sy, c.rop);
        }
        SelectObject(destination.Dc(), previous);
    }
    if (c.brush != BrushKind::Stock)
        DeleteObject(brush);
    std::vector<BYTE> bytes(c.destination.mono ? c.destination.bits.size()
                                               : c.destination.pixels.size() * 4);
    GetBitmapBits(destination.Bitmap(), LONG(bytes.size()), bytes.data());
    std::uint64_t checksum = 14695981039346656037ull;
    for (BYTE byte : bytes)
        checksum = (checksum ^ byte) * 1099511628211ull;
    return {result, checksum};
}

// Runs count seeded cases from the first, or with MIRTEA_RASTER_CASE=n the
// one case of iteration n, fast against reference.
void CompareCases(unsigned count, bool masked_only) {
    gdi_test::ForSeededCases("MIRTEA_RASTER_CASE", count, [masked_only](unsigned iteration) {
        const Case c = MakeCase(iteration, masked_only);
        const Outcome fast = Draw(c, true);
        const Outcome reference = Draw(c, false);
        const bool same = fast.result == reference.result && fast.checksum == reference.checksum;
        EXPECT_TRUE(same) << "iteration " << iteration << ": " << Describe(c);
        return same;
    });
}

TEST(RasterPaths, FastPathsDrawWhatTheReferenceDraws) {
    CompareCases(10000, false);
}

// The masked row kernel at each instruction set this machine runs, tails and
// unaligned mask bits included.
TEST(RasterPaths, MaskedTransfersDrawWhatTheReferenceDrawsAtEveryLevel) {
    using win16::gdi::SimdLevel;
    for (const SimdLevel level : {SimdLevel::Plain, SimdLevel::Sse2, SimdLevel::Avx2}) {
        SCOPED_TRACE("level " + std::to_string(int(level)));
        win16::gdi::LimitMaskedRowLevel(level);
        CompareCases(3000, true);
    }
    win16::gdi::LimitMaskedRowLevel(SimdLevel::Avx2);
}

}  // namespace
