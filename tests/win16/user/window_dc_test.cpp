/*
 * Checks the link between a window record, the bitmap that backs it and the device contexts handed
 * out for it. Drawing through a context lands on the backing, where the tests read it directly. A
 * context stays tied to its window and its bitmap until it is released, and the record cannot be
 * destroyed before that.
 */
#include <gtest/gtest.h>

#include "win16/gdi/gdi.h"
#include "win16/gdi/window_backing.h"
#include "win16/user/window_dc.h"
#include "win16/user/window_record.h"

namespace {

using win16::user::DestroyWindowRecord;
using win16::user::LookupWindow;
using win16::user::NewWindowRecord;

// Reads the surface and not a context, so it proves where the drawing went. The surface keeps red
// in the high byte and COLORREF in the low one: 0x0A141E becomes RGB(10, 20, 30). The window must
// be alive, since its record is used unchecked.
COLORREF BackingPixel(HWND window, int x, int y) {
    const win16::gdi::Surface* surface = win16::gdi::BackingSurface(LookupWindow(window)->backing);
    const std::uint32_t pixel = surface->Pixel(x, y);
    return RGB(BYTE(pixel >> 16), BYTE(pixel >> 8), BYTE(pixel));
}

TEST(WindowDc, ContextsDrawOnTheWindowsBacking) {
    const HWND window = NewWindowRecord(4, 3);
    ASSERT_NE(window, 0);
    const HDC first = GetDC(window);
    const HDC second = GetDC(window);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(BackingPixel(window, 3, 2), RGB(0, 0, 0));
    SetPixel(first, 3, 2, RGB(10, 20, 30));
    EXPECT_EQ(BackingPixel(window, 3, 2), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(second, 3, 2), RGB(10, 20, 30));
    // Right and bottom are exclusive, so this fills (0, 0) and (1, 0), and the pixel checked is
    // the last one inside.
    const RECT rect{0, 0, 2, 1};
    EXPECT_EQ(FillRect(second, &rect, HBRUSH(GetStockObject(WHITE_BRUSH))), 1);
    EXPECT_EQ(BackingPixel(window, 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(ReleaseDC(window, first), 1);
    EXPECT_EQ(ReleaseDC(window, second), 1);
    EXPECT_EQ(ReleaseDC(window, second), 0);
    EXPECT_TRUE(DestroyWindowRecord(window));
}

TEST(WindowDc, WindowContextsKeepTheirBackingAndTheirWindow) {
    const HWND window = NewWindowRecord(2, 2);
    const HWND other = NewWindowRecord(2, 2);
    const HDC dc = GetDC(window);
    const HDC memory = CreateCompatibleDC(0);
    // A context goes back only through the window it came from, and a memory context belongs to no
    // window.
    EXPECT_EQ(ReleaseDC(other, dc), 0);
    EXPECT_EQ(ReleaseDC(window, memory), 0);
    EXPECT_FALSE(DeleteDC(dc));
    const HBITMAP bitmap = CreateCompatibleBitmap(0, 2, 2);
    EXPECT_EQ(SelectObject(dc, bitmap), 0);
    // The backing cannot go into a memory context either.
    EXPECT_EQ(SelectObject(memory, LookupWindow(window)->backing), 0);
    // The record refuses to go while its context is out; after the release the same call succeeds.
    EXPECT_FALSE(DestroyWindowRecord(window));
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_TRUE(DestroyWindowRecord(window));
    EXPECT_EQ(GetDC(window), 0);
    EXPECT_TRUE(DestroyWindowRecord(other));
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(WindowDc, ClientRectIsTheWindowsSize) {
    const HWND window = NewWindowRecord(640, 480);
    // Starting from nines shows that left and top are written too, and not merely left at zero.
    RECT rect{9, 9, 9, 9};
    EXPECT_TRUE(GetClientRect(window, &rect));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 640);
    EXPECT_EQ(rect.bottom, 480);
    EXPECT_FALSE(GetClientRect(window, nullptr));
    EXPECT_TRUE(DestroyWindowRecord(window));
    // A failed call leaves the rectangle as it was.
    RECT untouched{1, 2, 3, 4};
    EXPECT_FALSE(GetClientRect(window, &untouched));
    EXPECT_EQ(untouched.right, 3);
    EXPECT_EQ(NewWindowRecord(0, 5), 0);
}

}  // namespace
