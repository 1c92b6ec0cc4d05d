/*
 * Sends WM_SETCURSOR by two paths: directly for a pointer message, and once for noted window
 * changes, however many came before the send. Both end in Send, which works out the hit code. The
 * pending flag is the only state kept between calls.
 */
#include "win16/user/set_cursor_message.h"

#include "win16/user/input_state.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/window.h"
#include "win16/user/window_record.h"
#include "win16/user/window_styles.h"

namespace win16::user {
namespace {

bool pending = false;

// The wheel goes to the window with the focus, not through a hit test.
bool IsPointerMessage(UINT message) {
    return (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) ||
           (message >= WM_XBUTTONDOWN && message <= WM_XBUTTONDBLCLK);
}

// The right and bottom edges are outside: with left 10 and right 20, x 19 can hit but x 20 cannot.
bool Contains(HWND window, POINT at) {
    RECT area{};
    return GetWindowRect(window, &area) != 0 && at.x >= area.left && at.x < area.right &&
           at.y >= area.top && at.y < area.bottom;
}

void Send(HWND window, UINT mouse_message, POINT at) {
    const WORD hit = Contains(window, at) ? HTCLIENT : HTNOWHERE;
    SendMessage(window, WM_SETCURSOR, window, MAKELONG(hit, static_cast<WORD>(mouse_message)));
}

}  // namespace

void NoteWindowsUnderPointerChanged() {
    pending = true;
}

void SendPendingSetCursor() {
    if (!pending)
        return;
    // Cleared before sending, so a change noted while the message is handled stays pending for the
    // next call.
    pending = false;
    POINT at{};
    GetCursorPos(&at);
    if (const HWND under = WindowFromPoint(at); under != 0)
        Send(under, WM_MOUSEMOVE, at);
}

void SendSetCursorFor(const MSG& message) {
    if (!IsPointerMessage(message.message) || !IsWindow(message.hwnd))
        return;
    // The event source names the top-level window; a child under the
    // pointer is the one asked.
    HWND target = message.hwnd;
    const HWND under = WindowFromPoint(message.pt);
    // Climbs from the window under the pointer through WS_CHILD parents. Unless that reaches
    // message.hwnd, as when an unrelated window lies there, message.hwnd stays the target.
    for (const WindowRecord* record = LookupWindow(under); record != nullptr;
         record = (record->style & WS_CHILD) != 0 ? LookupWindow(record->parent) : nullptr) {
        if (record == LookupWindow(message.hwnd)) {
            target = under;
            break;
        }
    }
    Send(target, message.message, message.pt);
}

void ResetSetCursorMessage() {
    pending = false;
}

}  // namespace win16::user
