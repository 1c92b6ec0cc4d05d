/*
 * Checks the life of device contexts and the objects selected into them. Selecting hands back the
 * object replaced, and a selected object cannot be deleted until it is replaced or its context
 * goes. Bitmaps may sit in one context at a time, while brushes may be shared. The tests also pass
 * wrong and already deleted handles to the calls, and count live handles to show that each is
 * returned. Throughout, the original object is put back or the context deleted before DeleteObject
 * is expected to succeed.
 */
#include <gtest/gtest.h>

#include "tests/win16/gdi/gdi_fixture.h"
#include "win16/kernel/handle_table.h"

namespace {

using win16::HandleKind;
using win16::LiveHandleCount;

BITMAP InfoOf(HBITMAP bitmap) {
    BITMAP info{};
    // EXPECT and not ASSERT, because ASSERT needs a void function; on failure the caller sees the
    // zeroed structure.
    EXPECT_EQ(GetObject(bitmap, sizeof info, &info), int(sizeof info));
    return info;
}

TEST(DeviceContext, NewMemoryContextHoldsOneMonochromePixel) {
    const HDC dc = CreateCompatibleDC(0);
    ASSERT_NE(dc, 0);
    // Selected only to get hold of the bitmap the context came with, which SelectObject returns.
    const HBITMAP own = CreateBitmap(1, 1, 1, 1, nullptr);
    const HGDIOBJ original = SelectObject(dc, own);
    ASSERT_NE(original, 0);
    const BITMAP info = InfoOf(original);
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    // The stock bitmap is nobody's to delete.
    EXPECT_FALSE(DeleteObject(original));
    SelectObject(dc, original);
    EXPECT_TRUE(DeleteObject(own));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(DeviceContext, CompatibleBitmapsTakeTheFormatOfTheSelectedBitmap) {
    const HDC dc = CreateCompatibleDC(0);
    // A fresh memory context is monochrome, as on Windows.
    const HBITMAP mono = CreateCompatibleBitmap(dc, 20, 3);
    EXPECT_EQ(InfoOf(mono).bmBitsPixel, 1);
    // 20 pixels at one bit take 3 bytes, padded to 4.
    EXPECT_EQ(InfoOf(mono).bmWidthBytes, 4);
    // A zero context means the screen's format, which is 32 bits here, so a row of 5 pixels takes
    // 20 bytes.
    const HBITMAP colour = CreateCompatibleBitmap(0, 5, 2);
    const BITMAP info = InfoOf(colour);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmWidth, 5);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmWidthBytes, 20);
    EXPECT_EQ(info.bmPlanes, 1);
    EXPECT_EQ(info.bmBits, nullptr);
    const HGDIOBJ original = SelectObject(dc, colour);
    // The context now holds a colour bitmap, so the same call that gave one bit per pixel above
    // gives 32.
    const HBITMAP colour_too = CreateCompatibleBitmap(dc, 1, 1);
    EXPECT_EQ(InfoOf(colour_too).bmBitsPixel, 32);
    // Contents start black.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(GetPixel(dc, x, y), RGB(0, 0, 0));
    // Column 5 is the first one outside a bitmap 5 wide.
    EXPECT_EQ(GetPixel(dc, 5, 0), CLR_INVALID);
    SelectObject(dc, original);
    DeleteDC(dc);
    for (HGDIOBJ object : {mono, colour, colour_too})
        EXPECT_TRUE(DeleteObject(object));
}

TEST(DeviceContext, SelectObjectReturnsWhatItReplacesAndPinsBitmaps) {
    const HDC dc = CreateCompatibleDC(0);
    const HDC other = CreateCompatibleDC(dc);
    const HBITMAP first = CreateCompatibleBitmap(0, 2, 2);
    const HBITMAP second = CreateCompatibleBitmap(0, 3, 3);
    const HGDIOBJ original = SelectObject(dc, first);
    EXPECT_EQ(SelectObject(dc, second), first);
    // Selected in dc, so deletion is refused and the handle stays good for the steps below.
    EXPECT_FALSE(DeleteObject(second));
    // A bitmap sits in one context at a time.
    EXPECT_EQ(SelectObject(other, second), 0);
    // Replaced by second and so free again.
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_EQ(SelectObject(dc, original), second);

    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    // The same brush goes into a second context without being refused, unlike the bitmap.
    EXPECT_EQ(SelectObject(other, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), brush);
    EXPECT_FALSE(DeleteObject(brush));  // still in other
    // Deleting a context lets its objects go.
    EXPECT_EQ(SelectObject(other, second), original);
    // Both contexts returned the same original handle, so the default bitmap is shared between
    // them. Here other is deleted with brush and second still selected, which is what allows both
    // to be deleted next.
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(second));
    EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(DeviceContext, WrongKindAndStaleHandlesAreRefused) {
    const HDC dc = CreateCompatibleDC(0);
    const HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
    const HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    // Made and deleted at once, to have a handle that was good and no longer is. The bitmap and
    // brush below get the same treatment.
    const HDC stale_dc = CreateCompatibleDC(0);
    ASSERT_TRUE(DeleteDC(stale_dc));
    const HBITMAP stale_bitmap = CreateBitmap(1, 1, 1, 1, nullptr);
    ASSERT_TRUE(DeleteObject(stale_bitmap));
    const HBRUSH stale_brush = CreateSolidBrush(0);
    ASSERT_TRUE(DeleteObject(stale_brush));
    const RECT rect{0, 0, 1, 1};

    // Two live objects of another kind, a deleted context and zero; each call has to answer with
    // its own failure value.
    for (HANDLE not_dc : {HANDLE(bitmap), HANDLE(brush), stale_dc, HANDLE(0)}) {
        EXPECT_EQ(SelectObject(not_dc, bitmap), 0);
        EXPECT_EQ(BitBlt(not_dc, 0, 0, 1, 1, dc, 0, 0, SRCCOPY), FALSE);
        EXPECT_EQ(BitBlt(dc, 0, 0, 1, 1, not_dc, 0, 0, SRCCOPY), FALSE);
        EXPECT_EQ(FillRect(not_dc, &rect, brush), 0);
        EXPECT_EQ(SetTextColor(not_dc, 0), CLR_INVALID);
        EXPECT_EQ(SetBkColor(not_dc, 0), CLR_INVALID);
        EXPECT_EQ(GetPixel(not_dc, 0, 0), CLR_INVALID);
        EXPECT_EQ(SetPixel(not_dc, 0, 0, 0), CLR_INVALID);
        EXPECT_EQ(DeleteDC(not_dc), FALSE);
        // Zero is a valid argument here and means the screen, so the deleted context takes its
        // place in that round.
        EXPECT_EQ(CreateCompatibleBitmap(not_dc == 0 ? stale_dc : not_dc, 1, 1), 0);
    }
    // CreateCompatibleDC accepts zero as well, which is why it is tested apart from the loop.
    EXPECT_EQ(CreateCompatibleDC(bitmap), 0);
    EXPECT_EQ(CreateCompatibleDC(stale_dc), 0);
    for (HANDLE not_object : {HANDLE(dc), HANDLE(stale_bitmap), HANDLE(stale_brush)}) {
        EXPECT_EQ(SelectObject(dc, not_object), 0);
        EXPECT_EQ(DeleteObject(not_object), FALSE);
    }
    for (HANDLE not_bitmap : {HANDLE(dc), HANDLE(brush), HANDLE(stale_bitmap)}) {
        // With a real bitmap a null buffer would return the structure's size; for other handles
        // the answer is 0.
        EXPECT_EQ(GetObject(not_bitmap, sizeof(BITMAP), nullptr), 0);
        EXPECT_EQ(CreatePatternBrush(not_bitmap), 0);
        BYTE bits[4];
        EXPECT_EQ(GetBitmapBits(not_bitmap, sizeof bits, bits), 0);
    }
    for (HANDLE not_brush : {HANDLE(dc), HANDLE(bitmap), HANDLE(stale_brush)})
        EXPECT_EQ(FillRect(dc, &rect, not_brush), 0);
    EXPECT_EQ(GetStockObject(-1), 0);
    EXPECT_EQ(GetStockObject(5), 0);

    // These deletions also show that none of the refused calls left the bitmap or brush selected.
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(DeviceContext, EveryHandleIsGivenBack) {
    // Stock objects are made on first use; make them before counting.
    const HDC warm = CreateCompatibleDC(0);
    DeleteDC(warm);
    // Taken as a baseline and not assumed to be zero, since the stock objects stay alive.
    const std::size_t dcs = LiveHandleCount(HandleKind::DeviceContext);
    const std::size_t bitmaps = LiveHandleCount(HandleKind::Bitmap);
    const std::size_t brushes = LiveHandleCount(HandleKind::Brush);
    {
        gdi_test::MemoryDc colour(gdi_test::Kind::Colour, 4, 4);
        gdi_test::MemoryDc mono(gdi_test::Kind::Mono, 4, 4);
        // MERGECOPY below combines pattern and source, so the blit uses a brush made from the very
        // bitmap it reads.
        const HBRUSH pattern = CreatePatternBrush(mono.Bitmap());
        const HGDIOBJ previous = SelectObject(colour.Dc(), pattern);
        EXPECT_TRUE(BitBlt(colour.Dc(), 0, 0, 4, 4, mono.Dc(), 0, 0, MERGECOPY));
        // The brush has to be out of the context before it is deleted. The two contexts end with
        // the scope, ahead of the counts.
        SelectObject(colour.Dc(), previous);
        EXPECT_TRUE(DeleteObject(pattern));
    }
    EXPECT_EQ(LiveHandleCount(HandleKind::DeviceContext), dcs);
    EXPECT_EQ(LiveHandleCount(HandleKind::Bitmap), bitmaps);
    EXPECT_EQ(LiveHandleCount(HandleKind::Brush), brushes);
}

}  // namespace
