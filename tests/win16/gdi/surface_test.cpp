#include "win16/gdi/surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/win16/gdi/gdi_fixture.h"
#include "win16/gdi/bitmap_import.h"
#include "win16/gdi/object_records.h"
#include "win16/gdi/raster_paths.h"
#include "win16/gdi/stretch.h"
#include "win16/gdi/text_out.h"
#include "win16/gdi/window_backing.h"

namespace {

using gdi_test::FastPaths;
using gdi_test::Kind;
using gdi_test::MemoryDc;
using win16::gdi::Surface;

constexpr int kWidth = 16;
constexpr int kHeight = 8;

const Surface& SurfaceOf(HBITMAP bitmap) {
    return win16::gdi::LookupBitmap(bitmap)->surface;
}

std::uint64_t StampOf(HBITMAP bitmap) {
    return SurfaceOf(bitmap).Stamp();
}

// A 2 x 2 top-down 32-bit picture.
struct SmallDib {
    BITMAPINFO info{};
    std::uint32_t pixels[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    SmallDib() {
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = 2;
        info.bmiHeader.biHeight = -2;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
    }
};

struct Write {
    std::string name;
    std::function<void(HDC to, HDC from)> draw;
};

std::vector<Write> Writes() {
    std::vector<Write> writes;
    // Every kind of raster operation: the five the fast paths take, others
    // with a pattern, and ones without a source. The whole-surface copy is
    // here too: from a surface of another size it copies like any other.
    for (const DWORD rop : {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, NOTSRCCOPY, SRCERASE, MERGECOPY,
                            PATCOPY, PATINVERT, DSTINVERT, BLACKNESS})
        writes.push_back({"BitBlt " + std::to_string(rop), [rop](HDC to, HDC from) {
                              BitBlt(to, 0, 0, kWidth, kHeight, from, 0, 0, rop);
                          }});
    writes.push_back({"BitBlt SRCCOPY part",
                      [](HDC to, HDC from) { BitBlt(to, 1, 1, 4, 4, from, 0, 0, SRCCOPY); }});
    writes.push_back({"FillRect", [](HDC to, HDC) {
                          const RECT rect{2, 2, 6, 5};
                          FillRect(to, &rect, HBRUSH(GetStockObject(WHITE_BRUSH)));
                      }});
    writes.push_back({"SetPixel", [](HDC to, HDC) { SetPixel(to, 3, 3, RGB(1, 2, 3)); }});
    writes.push_back({"StretchBlt", [](HDC to, HDC from) {
                          StretchBlt(to, 0, 0, kWidth, kHeight, from, 0, 0, 4, 2, SRCCOPY);
                      }});
    writes.push_back({"StretchBlt DSTINVERT",
                      [](HDC to, HDC) { StretchBlt(to, 0, 0, 3, 3, 0, 0, 0, 0, 0, DSTINVERT); }});
    writes.push_back({"StretchDIBits", [](HDC to, HDC) {
                          const SmallDib dib;
                          StretchDIBits(to, 0, 0, 6, 6, 0, 0, 2, 2, dib.pixels, &dib.info,
                                        DIB_RGB_COLORS, SRCCOPY);
                      }});
    writes.push_back({"TextOut", [](HDC to, HDC) { TextOut(to, 0, 0, "W", 1); }});
    return writes;
}

TEST(SurfaceStamp, EveryWriteTakesAStampNoContentHadBefore) {
    std::set<std::uint64_t> seen;
    for (const bool fast : {true, false}) {
        const FastPaths paths(fast);
        for (const Kind kind : {Kind::Colour, Kind::Mono}) {
            // The source is larger, so that no copy covers a whole surface of its size.
            MemoryDc source(Kind::Colour, kWidth + 1, kHeight);
            MemoryDc target(kind, kWidth, kHeight);
            EXPECT_TRUE(seen.insert(StampOf(source.Bitmap())).second);
            EXPECT_TRUE(seen.insert(StampOf(target.Bitmap())).second);
            for (const Write& write : Writes()) {
                write.draw(target.Dc(), source.Dc());
                EXPECT_TRUE(seen.insert(StampOf(target.Bitmap())).second)
                    << write.name << (fast ? ", fast" : ", reference")
                    << (kind == Kind::Mono ? ", mono" : ", colour");
            }
        }
    }

    // Imported pixels: a bitmap made from them, and one written in place,
    // which has its stamp once the writing is finished.
    const std::uint32_t pixels[2] = {0x123456, 0xABCDEF};
    const HBITMAP made = win16::gdi::CreateBitmapFromPixels(2, 1, pixels, 2);
    ASSERT_NE(made, 0);
    EXPECT_TRUE(seen.insert(StampOf(made)).second);
    DeleteObject(made);
    std::uint32_t* rows = nullptr;
    std::size_t stride = 0;
    const HBITMAP imported = win16::gdi::CreateBitmapForImport(2, 1, rows, stride);
    ASSERT_NE(imported, 0);
    EXPECT_TRUE(seen.insert(StampOf(imported)).second);
    rows[0] = 0xFF654321;
    win16::gdi::FinishBitmapImport(imported);
    EXPECT_TRUE(seen.insert(StampOf(imported)).second);
    DeleteObject(imported);
}

TEST(SurfaceStamp, AWholeSurfaceCopyCarriesTheStampAndRepeatsNothing) {
    MemoryDc source(Kind::Colour, kWidth, kHeight);
    MemoryDc target(Kind::Colour, kWidth, kHeight);
    const RECT band{0, 2, kWidth, 5};
    FillRect(source.Dc(), &band, HBRUSH(GetStockObject(GRAY_BRUSH)));
    const auto same_pixels = [&] {
        const auto a = SurfaceOf(source.Bitmap()).Bytes();
        const auto b = SurfaceOf(target.Bitmap()).Bytes();
        return std::memcmp(a.data(), b.data(), a.size()) == 0;
    };

    ASSERT_TRUE(BitBlt(target.Dc(), 0, 0, kWidth, kHeight, source.Dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(StampOf(target.Bitmap()), StampOf(source.Bitmap()));
    EXPECT_TRUE(same_pixels());
    // The second copy finds the stamps equal and leaves both as they are.
    const std::uint64_t stamp = StampOf(source.Bitmap());
    ASSERT_TRUE(BitBlt(target.Dc(), 0, 0, kWidth, kHeight, source.Dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(StampOf(target.Bitmap()), stamp);
    EXPECT_EQ(StampOf(source.Bitmap()), stamp);
    // A surface copied onto itself is unchanged.
    ASSERT_TRUE(BitBlt(source.Dc(), 0, 0, kWidth, kHeight, source.Dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(StampOf(source.Bitmap()), stamp);

    // A write to the source makes the next copy happen.
    SetPixel(source.Dc(), kWidth - 1, kHeight - 1, RGB(9, 8, 7));
    EXPECT_FALSE(same_pixels());
    ASSERT_TRUE(BitBlt(target.Dc(), 0, 0, kWidth, kHeight, source.Dc(), 0, 0, SRCCOPY));
    EXPECT_TRUE(same_pixels());
    EXPECT_EQ(StampOf(target.Bitmap()), StampOf(source.Bitmap()));

    // And so does a write to the target.
    SetPixel(target.Dc(), 0, 0, RGB(1, 1, 1));
    EXPECT_NE(StampOf(target.Bitmap()), StampOf(source.Bitmap()));
    ASSERT_TRUE(BitBlt(target.Dc(), 0, 0, kWidth, kHeight, source.Dc(), 0, 0, SRCCOPY));
    EXPECT_TRUE(same_pixels());
    EXPECT_EQ(StampOf(target.Bitmap()), StampOf(source.Bitmap()));

    // Reading the pixels back changes no stamp.
    std::vector<BYTE> bytes(std::size_t(kWidth * kHeight * 4));
    GetBitmapBits(target.Bitmap(), LONG(bytes.size()), bytes.data());
    EXPECT_EQ(StampOf(target.Bitmap()), StampOf(source.Bitmap()));
}

TEST(SurfaceMirror, AWindowBackingShowsAWholeCopyInPlaceUntilItIsWrittenItself) {
    const HWND window = HWND(1);
    const HBITMAP backing = win16::gdi::CreateWindowBacking(kWidth, kHeight);
    ASSERT_NE(backing, 0);
    const HDC screen = win16::gdi::CreateWindowContext(window, backing);
    ASSERT_NE(screen, 0);
    const Surface& shown = *win16::gdi::BackingSurface(backing);
    auto work = std::make_unique<MemoryDc>(Kind::Colour, kWidth, kHeight);
    const RECT band{0, 2, kWidth, 5};
    FillRect(work->Dc(), &band, HBRUSH(GetStockObject(GRAY_BRUSH)));

    // The copy shares the pixels, and the source's later writes show too.
    ASSERT_TRUE(BitBlt(screen, 0, 0, kWidth, kHeight, work->Dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(shown.Bytes().data(), SurfaceOf(work->Bitmap()).Bytes().data());
    SetPixel(work->Dc(), 1, 1, RGB(9, 8, 7));
    EXPECT_EQ(GetPixel(screen, 1, 1), RGB(9, 8, 7));
    EXPECT_EQ(shown.Stamp(), StampOf(work->Bitmap()));

    // Drawing on the window gives it pixels of its own; the source keeps its.
    SetPixel(screen, 0, 0, RGB(1, 2, 3));
    EXPECT_NE(shown.Bytes().data(), SurfaceOf(work->Bitmap()).Bytes().data());
    EXPECT_EQ(GetPixel(screen, 1, 1), RGB(9, 8, 7));
    EXPECT_EQ(GetPixel(screen, 0, 3), RGB(128, 128, 128));
    EXPECT_EQ(GetPixel(work->Dc(), 0, 0), RGB(0, 0, 0));
    SetPixel(work->Dc(), 1, 1, RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(screen, 1, 1), RGB(9, 8, 7));

    // A copy of part of the client, or from a surface of another size, is a copy.
    ASSERT_TRUE(BitBlt(screen, 0, 0, kWidth, kHeight, work->Dc(), 0, 0, SRCCOPY));
    ASSERT_EQ(shown.Bytes().data(), SurfaceOf(work->Bitmap()).Bytes().data());
    ASSERT_TRUE(BitBlt(screen, 1, 0, kWidth - 1, kHeight, work->Dc(), 0, 0, SRCCOPY));
    EXPECT_NE(shown.Bytes().data(), SurfaceOf(work->Bitmap()).Bytes().data());
    EXPECT_EQ(GetPixel(screen, 1, 3), RGB(128, 128, 128));
    EXPECT_EQ(GetPixel(work->Dc(), 1, 3), RGB(128, 128, 128));
    MemoryDc wider(Kind::Colour, kWidth + 1, kHeight);
    ASSERT_TRUE(BitBlt(screen, 0, 0, kWidth, kHeight, wider.Dc(), 0, 0, SRCCOPY));
    EXPECT_NE(shown.Bytes().data(), SurfaceOf(wider.Bitmap()).Bytes().data());

    // A source that ends while shown leaves the window its last frame.
    ASSERT_TRUE(BitBlt(screen, 0, 0, kWidth, kHeight, work->Dc(), 0, 0, SRCCOPY));
    const std::uint8_t* pixels = shown.Bytes().data();
    work.reset();
    EXPECT_EQ(GetPixel(screen, 0, 3), RGB(128, 128, 128));
    SetPixel(screen, 2, 2, RGB(4, 5, 6));
    EXPECT_EQ(shown.Bytes().data(), pixels);
    EXPECT_EQ(GetPixel(screen, 2, 2), RGB(4, 5, 6));
    EXPECT_EQ(GetPixel(screen, 0, 3), RGB(128, 128, 128));

    EXPECT_TRUE(win16::gdi::ReleaseWindowContext(window, screen));
    EXPECT_TRUE(win16::gdi::DeleteWindowBacking(backing));
}

}  // namespace
