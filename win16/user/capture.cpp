/*
 * Holds the one window that has the mouse capture and picks the target of a mouse message. The
 * stored handle may outlive its window, so readers check it with IsWindow and treat a dead one as
 * no capture.
 */
#include "win16/user/capture.h"

#include "win16/user/window.h"
#include "win16/user/window_cleanup.h"
#include "win16/user/window_position.h"
#include "win16/user/window_record.h"
#include "win16/user/window_styles.h"

namespace win16::user {
namespace {

HWND& Captured() {
    static HWND window = 0;
    return window;
}

// Beyond what a 16-bit coordinate holds, the point is cut, as Windows cuts it.
LPARAM PointParam(int x, int y) {
    // The cut wraps: 40000 becomes -25536.
    return MAKELONG(static_cast<WORD>(static_cast<short>(x)),
                    static_cast<WORD>(static_cast<short>(y)));
}

}  // namespace

void ForgetCapture(HWND window) {
    // Another window's capture is left as it is.
    if (Captured() == window)
        Captured() = 0;
}

RoutedMouse RouteMouseMessage(HWND top, int x, int y) {
    POINT screen{x, y};
    ClientToScreen(top, &screen);
    HWND target = IsWindow(Captured()) ? Captured() : 0;
    if (target == 0) {
        const WindowRecord* record = LookupWindow(top);
        target = top;
        // Kept relative to the current target, whose children are searched next: (50, 40) over a
        // child at (30, 10) becomes (20, 30).
        POINT inside{x, y};
        // Walks down through the visible children; a disabled one stops it.
        for (HWND child = ChildWindowFromPoint(target, inside); child != 0 && child != target;
             child = ChildWindowFromPoint(target, inside)) {
            record = LookupWindow(child);
            // Leaving before target changes gives the message to the disabled child's parent.
            if ((record->style & WS_DISABLED) != 0)
                break;
            inside.x -= record->x;
            inside.y -= record->y;
            target = child;
        }
    }
    POINT client = screen;
    ScreenToClient(target, &client);
    return RoutedMouse{target, PointParam(client.x, client.y)};
}

}  // namespace win16::user

HWND SetCapture(HWND window) {
    if (!IsWindow(window))
        return 0;
    const HWND previous = win16::user::Captured();
    win16::user::Captured() = window;
    return IsWindow(previous) ? previous : 0;
}

void ReleaseCapture() {
    win16::user::Captured() = 0;
}

HWND GetCapture() {
    const HWND window = win16::user::Captured();
    return IsWindow(window) ? window : 0;
}
