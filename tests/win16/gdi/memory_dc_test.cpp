/*
 * Checks who frees what in MemoryDc, which holds a memory context together with the bitmap
 * selected into it. The tests copy the raw handles out, end the holder or make it give them up,
 * and then probe whether each handle is still live. They cover owned and borrowed bitmaps,
 * release, moves, detaching and failed construction.
 */
#include "win16/gdi/memory_dc.h"

#include <gtest/gtest.h>

#include <utility>

#include "win16/gdi/gdi.h"

namespace {

using win16::gdi::MemoryDc;

bool BitmapLive(HBITMAP bitmap) {
    // With no buffer GetObject returns the size it would need, and 0 for a handle that names
    // nothing.
    return GetObject(bitmap, 0, nullptr) != 0;
}

bool DcLive(HDC dc) {
    // The probe also sets the context's text colour to black, which no test here depends on.
    return SetTextColor(dc, 0) != CLR_INVALID;
}

HBITMAP NewBitmap() {
    return CreateBitmap(4, 4, 1, 1, nullptr);
}

TEST(MemoryDc, FreesTheContextThenItsOwnBitmap) {
    HDC dc = 0;
    HBITMAP bitmap = 0;
    {
        const MemoryDc held(0, NewBitmap());
        ASSERT_TRUE(held);
        dc = held.Dc();
        bitmap = held.Bitmap();
        // The bitmap is in: another context cannot take it.
        const MemoryDc other = MemoryDc::Borrowing(0, bitmap);
        EXPECT_FALSE(other);
    }
    EXPECT_FALSE(DcLive(dc));
    EXPECT_FALSE(BitmapLive(bitmap));
}

TEST(MemoryDc, ABorrowedBitmapOutlivesItsContextFreeToDelete) {
    const HBITMAP bitmap = NewBitmap();
    HDC dc = 0;
    {
        const auto held = MemoryDc::Borrowing(0, bitmap);
        ASSERT_TRUE(held);
        dc = held.Dc();
    }
    EXPECT_FALSE(DcLive(dc));
    // Deletion succeeds only if the bitmap is still live and no longer selected in a context.
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(MemoryDc, ReleaseHandsTheBitmapOverSelectedOut) {
    MemoryDc held(0, NewBitmap());
    const HDC dc = held.Dc();
    const HBITMAP bitmap = held.Release();
    EXPECT_FALSE(held);
    EXPECT_EQ(held.Dc(), 0);
    EXPECT_FALSE(DcLive(dc));
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(MemoryDc, AnOwnedBitmapIsDeletedWhenNoContextCanBeMade) {
    const HDC stale = CreateCompatibleDC(0);
    // A deleted context leaves a handle from which no compatible context can be made.
    ASSERT_TRUE(DeleteDC(stale));
    const HBITMAP bitmap = NewBitmap();
    {
        const MemoryDc held(stale, bitmap);
        EXPECT_FALSE(held);
        EXPECT_EQ(held.Dc(), 0);
    }
    EXPECT_FALSE(BitmapLive(bitmap));
}

TEST(MemoryDc, NoBitmapStillGivesAContextThatIsFreed) {
    HDC dc = 0;
    {
        const MemoryDc held(0, 0);
        // The holder tests false for want of a bitmap, although its context is live.
        EXPECT_FALSE(held);
        dc = held.Dc();
        EXPECT_TRUE(DcLive(dc));
    }
    EXPECT_FALSE(DcLive(dc));
}

TEST(MemoryDc, AMoveLeavesOneOwner) {
    MemoryDc first(0, NewBitmap());
    const HDC dc = first.Dc();
    const HBITMAP bitmap = first.Bitmap();
    {
        MemoryDc second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.Dc(), dc);
        MemoryDc third(0, NewBitmap());
        const HBITMAP replaced = third.Bitmap();
        // Assignment frees the bitmap third held before; the context and bitmap that began in
        // first live on until third leaves the scope.
        third = std::move(second);
        EXPECT_FALSE(BitmapLive(replaced));
        EXPECT_TRUE(DcLive(dc));
        EXPECT_TRUE(BitmapLive(bitmap));
    }
    EXPECT_FALSE(DcLive(dc));
    EXPECT_FALSE(BitmapLive(bitmap));
}

TEST(MemoryDc, DetachLeavesEverythingToTheNewOwner) {
    MemoryDc held(0, NewBitmap());
    const MemoryDc::Parts parts = held.Detach();
    EXPECT_FALSE(held);
    EXPECT_TRUE(DcLive(parts.dc));
    EXPECT_NE(parts.replaced, 0);
    // Cleanup is now the caller's: the replaced bitmap goes back in first, so that the detached
    // one is free to delete.
    EXPECT_NE(SelectObject(parts.dc, parts.replaced), 0);
    EXPECT_TRUE(DeleteDC(parts.dc));
    EXPECT_TRUE(DeleteObject(parts.bitmap));
}

}  // namespace
