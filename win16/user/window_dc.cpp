/*
 * Hands out contexts that draw on a window's backing surface, takes them back, and reports the
 * client size. GetDC and ReleaseDC form a pair: the release is the moment when the drawing is
 * announced to the event source.
 */
#include "win16/user/window_dc.h"

#include <algorithm>

#include "win16/gdi/window_backing.h"
#include "win16/user/event_source.h"
#include "win16/user/window_record.h"

HDC GetDC(HWND window) {
    const win16::user::WindowRecord* record = win16::user::LookupWindow(window);
    if (record == nullptr)
        return 0;
    return win16::gdi::CreateWindowContext(window, record->backing);
}

int ReleaseDC(HWND window, HDC dc) {
    if (!win16::gdi::ReleaseWindowContext(window, dc))
        return 0;
    // A window that ended while this context was out leaves its backing
    // behind until now.
    win16::user::DeleteRetiredBackings();
    // The window may have ended while its context was out; then there is nothing left to present.
    if (win16::user::LookupWindow(window) != nullptr)
        win16::user::CurrentEventSource().FramePresented(window);
    return 1;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    const win16::user::WindowRecord* record = win16::user::LookupWindow(window);
    if (record == nullptr || rect == nullptr)
        return FALSE;
    *rect = RECT{0, 0, std::max(record->width - record->client_shrink.x, 0),
                 std::max(record->height - record->client_shrink.y, 0)};
    return TRUE;
}
