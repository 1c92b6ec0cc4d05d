/*
 * Replaces a window's backing bitmap with one of the new size, then records the size, invalidates
 * the window and sends WM_SIZE last, so the window's procedure finds the new backing and size
 * already in the record.
 */
#include "win16/user/qt/window_resize.h"

#include "win16/gdi/window_backing.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/paint.h"
#include "win16/user/window_record.h"

namespace win16::user::qt {
namespace {

// WM_SIZE's wParam for a window that is neither minimised nor maximised.
constexpr WPARAM kSizeRestored = 0;

}  // namespace

bool ResizeWindowBacking(HWND window, int width, int height) {
    WindowRecord* record = LookupWindow(window);
    if (record == nullptr)
        return false;
    if (record->width == width && record->height == height)
        return true;
    const HBITMAP backing = gdi::CreateWindowBacking(width, height);
    if (backing == 0)
        return false;
    // The new backing is made before the old one is given up, so either failure leaves the record
    // as it was.
    if (!gdi::DeleteWindowBacking(record->backing)) {
        gdi::DeleteWindowBacking(backing);
        return false;
    }
    record->backing = backing;
    record->width = width;
    record->height = height;
    InvalidateRect(window, nullptr, TRUE);
    SendMessage(window, WM_SIZE, kSizeRestored,
                MAKELONG(static_cast<WORD>(width), static_cast<WORD>(height)));
    return true;
}

}  // namespace win16::user::qt
