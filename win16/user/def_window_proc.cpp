#include <algorithm>

#include "win16/gdi/fillrect.h"
#include "win16/gdi/object_calls.h"
#include "win16/kernel/handle_table.h"
#include "win16/kernel/text.h"
#include "win16/user/event_source.h"
#include "win16/user/far_pointer.h"
#include "win16/user/input_state.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/paint.h"
#include "win16/user/system_menu.h"
#include "win16/user/virtual_keys.h"
#include "win16/user/window.h"
#include "win16/user/window_class.h"
#include "win16/user/window_dc.h"
#include "win16/user/window_record.h"
#include "win16/user/window_styles.h"

namespace {

// The hit-test code of WM_SETCURSOR's lParam for the client area.
constexpr WORD kHitClient = 1;

// Fills the client area with the class's brush, on dc when it is a context
// or on one of the window's own; FALSE when the class has no brush.
HBRUSH ClassBrush(const win16::user::WindowRecord& record) {
    const WNDCLASS* window_class = win16::user::WindowClassOf(record.class_atom);
    return window_class != nullptr ? window_class->hbrBackground : 0;
}

// On a screen, a child without a background of its own shows what its
// parent painted under it; our windows keep a surface each, so the nearest
// parent's background is painted in. The child still reports that it erased
// nothing.
HBRUSH ShownBackground(const win16::user::WindowRecord& record, bool& own) {
    own = ClassBrush(record) != 0;
    const win16::user::WindowRecord* up = &record;
    for (int depth = 0; depth < 64 && up != nullptr; ++depth) {
        if (const HBRUSH brush = ClassBrush(*up))
            return brush;
        if ((up->style & WS_CHILD) == 0 || up->parent == 0)
            break;
        up = win16::user::LookupWindow(up->parent);
    }
    return 0;
}

LRESULT EraseBackground(HWND window, HDC dc) {
    const win16::user::WindowRecord* record = win16::user::LookupWindow(window);
    bool own_brush = false;
    const HBRUSH brush = ShownBackground(*record, own_brush);
    if (brush == 0)
        return 0;
    RECT client;
    GetClientRect(window, &client);
    const bool own = dc == 0 || win16::KindOfHandle(dc) != win16::HandleKind::DeviceContext;
    const HDC target = own ? GetDC(window) : dc;
    const int filled = FillRect(target, &client, brush);
    if (own)
        ReleaseDC(window, target);
    return own_brush && filled != 0 ? 1 : 0;
}

void KeepText(HWND window, LPCSTR text) {
    win16::user::WindowRecord* record = win16::user::LookupWindow(window);
    record->text = text != nullptr ? text : "";
    win16::user::CurrentEventSource().WindowTextChanged(window);
}

}  // namespace

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    win16::user::WindowRecord* record = win16::user::LookupWindow(window);
    if (record == nullptr)
        return 0;
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = win16::FarObject<const CREATESTRUCT>(lParam);
            if (create != nullptr && create->lpszName != nullptr &&
                !IS_INTRESOURCE(create->lpszName))
                record->text = create->lpszName;
            return TRUE;
        }
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits are the system's own.
            if ((wParam & 0xFFF0) == SC_CLOSE &&
                win16::user::SystemCommandEnabled(window, SC_CLOSE))
                SendMessage(window, WM_CLOSE, 0, 0);
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+F4 asks the window the key's control sits in to close.
            if (wParam == VK_F4 && (lParam & (LPARAM{1} << 29)) != 0) {
                HWND top = window;
                while (const win16::user::WindowRecord* up = win16::user::LookupWindow(top)) {
                    if ((up->style & WS_CHILD) == 0 || up->parent == 0)
                        break;
                    top = up->parent;
                }
                PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return 0;
        case WM_NCACTIVATE:
            return TRUE;
        case WM_ACTIVATE:
            if (wParam != WA_INACTIVE)
                SetFocus(window);
            return 0;
        case WM_ERASEBKGND:
            return EraseBackground(window, static_cast<HDC>(wParam));
        case WM_PAINT: {
            PAINTSTRUCT paint;
            if (BeginPaint(window, &paint) != 0)
                EndPaint(window, &paint);
            return 0;
        }
        case WM_SETCURSOR: {
            // A parent may choose the cursor for its children.
            if ((record->style & WS_CHILD) != 0 && record->parent != 0 &&
                SendMessage(record->parent, WM_SETCURSOR, wParam, lParam) != 0)
                return TRUE;
            record = win16::user::LookupWindow(window);
            const WNDCLASS* window_class =
                record != nullptr ? win16::user::WindowClassOf(record->class_atom) : nullptr;
            if (LOWORD(static_cast<DWORD>(lParam)) == kHitClient && window_class != nullptr &&
                window_class->hCursor != 0)
                SetCursor(window_class->hCursor);
            return FALSE;
        }
        case WM_SETTEXT: {
            const auto* text = win16::FarObject<const char>(lParam);
            KeepText(window, text);
            return TRUE;
        }
        case WM_GETTEXT: {
            auto* buffer = win16::FarObject<char>(lParam);
            if (buffer == nullptr || wParam == 0)
                return 0;
            lstrcpyn(buffer, record->text.c_str(), wParam);
            return lstrlen(buffer);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(record->text.size());
        default:
            return 0;
    }
}
