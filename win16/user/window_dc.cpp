#include "win16/user/window_dc.h"

#include "win16/gdi/window_backing.h"
#include "win16/user/window_record.h"

HDC GetDC(HWND window) {
    const win16::user::WindowRecord* record = win16::user::LookupWindow(window);
    if (record == nullptr)
        return 0;
    return win16::gdi::CreateWindowContext(window, record->backing);
}

int ReleaseDC(HWND window, HDC dc) {
    return win16::gdi::ReleaseWindowContext(window, dc) ? 1 : 0;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    const win16::user::WindowRecord* record = win16::user::LookupWindow(window);
    if (record == nullptr || rect == nullptr)
        return FALSE;
    *rect = RECT{0, 0, record->width, record->height};
    return TRUE;
}
