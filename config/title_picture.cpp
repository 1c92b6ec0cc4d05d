/*
 * Implements the window class of a control that displays one bitmap in its own palette. Creation
 * loads the palette and then the bitmap into two program-wide handles; painting and the palette
 * messages use them, and destruction deletes and clears them. Painting goes through a memory
 * device context and works without a picture too, in which case it draws nothing.
 */
#include "config/title_picture.h"

#include <algorithm>

#include "platform/companion.h"
#include "resources/image_resources.h"
#include "settings/program.h"
#include "win16/gdi/gdi.h"
#include "win16/user/input_state.h"
#include "win16/user/messages.h"
#include "win16/user/paint.h"
#include "win16/user/window.h"
#include "win16/user/window_class.h"
#include "win16/user/window_dc.h"
#include "win16/user/window_styles.h"

HPALETTE TitlePalette = 0;
HBITMAP TitleBitmap = 0;

namespace {

void PaintTitlePicture(HWND window) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    if (dc == 0)
        return;
    BITMAP info{};
    // Without a bitmap memory stays 0 and the drawing is skipped, but EndPaint still runs, as each
    // successful BeginPaint requires.
    const HDC memory = TitleBitmap != 0 ? CreateCompatibleDC(dc) : 0;
    if (memory != 0 && GetObject(TitleBitmap, sizeof info, &info) == int(sizeof info)) {
        const HPALETTE memory_palette = SelectPalette(memory, TitlePalette, FALSE);
        RealizePalette(memory);
        const HGDIOBJ memory_bitmap = SelectObject(memory, TitleBitmap);

        RECT client{};
        GetClientRect(window, &client);
        // Copies the smaller of picture and window in each direction. A picture 200 wide in a
        // window 120 wide gives w = 120, target x 0 and source x 40; in a window 300 wide, w =
        // 200, target x 50 and source x 0.
        const int w = std::min(info.bmWidth, client.right);
        const int h = std::min(info.bmHeight, client.bottom);
        // The palette must be realized in the window's context before BitBlt, or the colours would
        // be matched to the wrong entries.
        SelectPalette(dc, TitlePalette, FALSE);
        RealizePalette(dc);
        BitBlt(dc, (client.right - w) / 2, (client.bottom - h) / 2, w, h, memory,
               (info.bmWidth - w) / 2, (info.bmHeight - h) / 2, SRCCOPY);

        // The earlier objects go back before DeleteDC, so that the bitmap and palette are not
        // still selected when WM_DESTROY deletes them.
        if (memory_palette != 0)
            SelectPalette(memory, memory_palette, FALSE);
        if (memory_bitmap != 0)
            SelectObject(memory, memory_bitmap);
    }
    if (memory != 0)
        DeleteDC(memory);
    EndPaint(window, &paint);
}

LRESULT RealizeTitlePalette(HWND window) {
    if (TitlePalette == 0)
        return 0;
    return LRESULT(short(PxRealizePalette(window, TitlePalette)));
}

}  // namespace

int RegisterTitlePictureClass(HINSTANCE instance) {
    // With no background brush, DefWindowProc erases nothing around the picture.
    const WNDCLASS frame{.style = CS_PARENTDC,
                         .lpfnWndProc = BITMAPFRAMEWNDPROC,
                         .cbClsExtra = 0,
                         .cbWndExtra = 0,
                         .hInstance = instance,
                         .hIcon = 0,
                         .hCursor = LoadCursor(0, IDC_CROSS),
                         .hbrBackground = 0,
                         .lpszMenuName = nullptr,
                         .lpszClassName = "BmFrame"};
    return RegisterClass(&frame) != 0 ? 1 : 0;
}

LRESULT BITMAPFRAMEWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // A disabled control takes no mouse or keyboard input.
            EnableWindow(window, FALSE);
            // The palette comes first because the bitmap is loaded with it.
            TitlePalette =
                PxLoadPicturePalette(ProgramInstance, resources::IDB_TITLE_PICTURE, &TitlePalette);
            TitleBitmap =
                PxLoadPictureBitmap(ProgramInstance, resources::IDB_TITLE_PICTURE, TitlePalette);
            return 0;
        case WM_DESTROY:
            // Cleared as well, so a palette message after the end finds no
            // handle that a later object may have taken.
            DeleteObject(TitleBitmap);
            DeleteObject(TitlePalette);
            TitleBitmap = 0;
            TitlePalette = 0;
            return 0;
        case WM_PAINT:
            PaintTitlePicture(window);
            return 0;
        case WM_QUERYNEWPALETTE:
            return RealizeTitlePalette(window);
        case WM_PALETTECHANGED:
            // The window that caused the change gets this message too; realizing again in answer
            // to its own change could go on without end.
            return HWND(wParam) == window ? 0 : RealizeTitlePalette(window);
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}
