/*
 * Moves, sizes and hit-tests windows and converts points between screen and client coordinates.
 * SetWindowPos does the work for MoveWindow as well: it updates the record, tells the event
 * source, and only then sends WM_SIZE and WM_MOVE, so handlers see the new geometry. Both point
 * conversions rest on ClientOrigin. The messages run window procedures, which may destroy the
 * window, so SetWindowPos checks that it is still live between steps.
 */
#include "win16/user/window_position.h"

#include <algorithm>
#include <vector>

#include "win16/user/event_source.h"
#include "win16/user/input_state.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/paint.h"
#include "win16/user/window.h"
#include "win16/user/window_record.h"
#include "win16/user/window_styles.h"

namespace win16::user {
namespace {

// The right and bottom edges are excluded: x 10 with width 20 covers 10 to 29, so two windows that
// just touch never both claim a point. A window of zero width or height contains nothing. The
// point must use the same origin as the record's x and y.
bool Contains(const WindowRecord& record, POINT point) {
    return point.x >= record.x && point.y >= record.y && point.x < record.x + record.width &&
           point.y < record.y + record.height;
}

bool IsChild(const WindowRecord& record) {
    return (record.style & WS_CHILD) != 0 && record.parent != 0;
}

// The children of parent, topmost first: later windows lie over earlier ones.
std::vector<HWND> ChildrenTopFirst(HWND parent) {
    std::vector<HWND> children;
    const std::vector<HWND>& all = WindowList();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const WindowRecord* record = LookupWindow(*it);
        if (record != nullptr && IsChild(*record) && record->parent == parent)
            children.push_back(*it);
    }
    return children;
}

}  // namespace

bool ClientOrigin(HWND window, POINT& origin) {
    RECT area{};
    const WindowRecord* record = LookupWindow(window);
    if (record == nullptr || !GetWindowRect(window, &area))
        return false;
    // A window at (100, 50) with a client_offset of (2, 2) has its client origin at (102, 52).
    origin = POINT{area.left + record->client_offset.x, area.top + record->client_offset.y};
    return true;
}

}  // namespace win16::user

using win16::user::LookupWindow;
using win16::user::WindowRecord;

BOOL SetWindowPos(HWND window, HWND /*insert_after*/, int x, int y, int width, int height,
                  UINT flags) {
    WindowRecord* record = LookupWindow(window);
    if (record == nullptr)
        return FALSE;
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(window, SW_HIDE);
    record = LookupWindow(window);
    if (record == nullptr)
        return FALSE;
    const bool move = (flags & SWP_NOMOVE) == 0 && (x != record->x || y != record->y);
    // Clamped before the comparison, so asking for width -5 on a window already 0 wide counts as
    // no change.
    width = std::max(width, 0);
    height = std::max(height, 0);
    const bool size =
        (flags & SWP_NOSIZE) == 0 && (width != record->width || height != record->height);
    // The parent shows what was under the window's old place.
    if ((move || size) && (flags & SWP_NOREDRAW) == 0 && win16::user::IsChild(*record))
        InvalidateRect(record->parent, nullptr, TRUE);
    // A refused size returns before x and y are stored, so the move is dropped too.
    if (size && !win16::user::ResizeWindowRecord(window, width, height))
        return FALSE;
    record = LookupWindow(window);
    if (move) {
        record->x = x;
        record->y = y;
    }
    if (move || size)
        win16::user::CurrentEventSource().WindowMoved(window);
    if (size) {
        if ((flags & SWP_NOREDRAW) == 0)
            InvalidateRect(window, nullptr, TRUE);
        // The width goes in the low word and the height in the high word: 300 x 200 gives
        // 0x00C8012C.
        SendMessage(window, WM_SIZE, SIZE_RESTORED,
                    MAKELONG(static_cast<WORD>(width), static_cast<WORD>(height)));
    }
    // The WM_SIZE handler may have destroyed the window. Negative positions wrap in the WORD cast:
    // x -5 travels as 0xFFFB.
    if (move && IsWindow(window))
        SendMessage(window, WM_MOVE, 0, MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
    if ((flags & SWP_SHOWWINDOW) && IsWindow(window))
        ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    return IsWindow(window);
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
    return SetWindowPos(window, 0, x, y, width, height, flags);
}

void ScreenToClient(HWND window, POINT* point) {
    POINT origin;
    if (point == nullptr || !win16::user::ClientOrigin(window, origin))
        return;
    point->x -= origin.x;
    point->y -= origin.y;
}

void ClientToScreen(HWND window, POINT* point) {
    POINT origin;
    if (point == nullptr || !win16::user::ClientOrigin(window, origin))
        return;
    point->x += origin.x;
    point->y += origin.y;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
    const WindowRecord* record = LookupWindow(parent);
    if (record == nullptr || point.x < 0 || point.y < 0 || point.x >= record->width ||
        point.y >= record->height)
        return 0;
    for (const HWND child : win16::user::ChildrenTopFirst(parent)) {
        const WindowRecord* found = LookupWindow(child);
        // A hidden child is skipped, so the point goes to whatever lies beneath it.
        if (found->visible() && win16::user::Contains(*found, point))
            return child;
    }
    return parent;
}
