/*
 * Creates, destroys, shows, enables and finds windows, and reads or changes what their records
 * hold. A window is a handle that LookupWindow turns into a WindowRecord; a child is tied to its
 * parent, any other window to an optional owner, and that choice steers placing, visibility and
 * destruction. Changes go out as messages to the window's procedure and as calls to the current
 * event source. A procedure may destroy windows while it handles a message, so a record pointer
 * must be looked up again after SendMessage before it is used.
 */
#include "win16/user/window.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "win16/user/atom_table.h"
#include "win16/user/event_source.h"
#include "win16/user/far_pointer.h"
#include "win16/user/input_state.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/paint.h"
#include "win16/user/set_cursor_message.h"
#include "win16/user/system_metrics.h"
#include "win16/user/window_class.h"
#include "win16/user/window_cleanup.h"
#include "win16/user/window_position.h"
#include "win16/user/window_record.h"
#include "win16/user/window_styles.h"

namespace win16::user {
namespace {

const WNDCLASS* ClassNamed(LPCSTR name) {
    // Null comes first, since it would also pass as a resource number.
    if (name == nullptr)
        return nullptr;
    if (IS_INTRESOURCE(name))
        return WindowClassOf(static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name)));
    return FindWindowClass(name);
}

// CW_USEDEFAULT takes the whole screen measure, and a negative size becomes 0.
int ChosenSize(int size, int screen) {
    if (size == CW_USEDEFAULT)
        return screen;
    return std::max(size, 0);
}

// Windows made with a parent, children or owned, in the order they came.
std::vector<HWND> WindowsWith(HWND window, bool children) {
    // A separate list, so DestroyWindow can walk it while the windows in it are being destroyed.
    std::vector<HWND> found;
    for (const HWND other : WindowList()) {
        const WindowRecord* record = LookupWindow(other);
        if ((children ? record->parent : record->owner) == window)
            found.push_back(other);
    }
    return found;
}

// The right and bottom edges lie outside: a window at x 10 and 5 wide holds 10 to 14. One with no
// width or height holds no point.
bool WindowContains(HWND window, POINT point) {
    RECT area{};
    return GetWindowRect(window, &area) != 0 && point.x >= area.left && point.x < area.right &&
           point.y >= area.top && point.y < area.bottom;
}

// The newest visible window with parent as its parent (0: top-level, topmost
// ones first) that holds the point.
HWND VisibleWindowAt(HWND parent, POINT point) {
    const std::vector<HWND>& windows = WindowList();
    for (const bool topmost_pass : {true, false}) {
        // Walks the list backwards, so the newest window is tried first.
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            const WindowRecord* record = LookupWindow(*it);
            if (record == nullptr || record->destroying || !record->visible())
                continue;
            const bool child = (record->style & WS_CHILD) != 0;
            // Under a parent only its own children count; at top level children are passed over.
            if (parent != 0 ? (!child || record->parent != parent) : child)
                continue;
            if (parent == 0 && ((record->ex_style & WS_EX_TOPMOST) != 0) != topmost_pass)
                continue;
            if (WindowContains(*it, point))
                return *it;
        }
        // The topmost bit is not looked at for children, so a second pass would find the same.
        if (parent != 0)
            break;
    }
    return 0;
}

// index counts bytes. With 4 extra bytes, a word fits at index 2 (2 + 2 = 4) but not at 3.
bool ExtraFits(const WindowRecord* record, int index, int size) {
    return record != nullptr && index >= 0 &&
           static_cast<std::size_t>(index) + size <= record->extra.size();
}

}  // namespace
}  // namespace win16::user

using win16::user::LookupWindow;
using win16::user::WindowRecord;

// Fills in the whole record before the first message goes out, because the procedure may already
// ask about its window. After that only the handle and the arguments are used, not the record. Any
// failure returns 0.
HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* param) {
    const WNDCLASS* window_class = win16::user::ClassNamed(class_name);
    if (window_class == nullptr || (parent != 0 && !IsWindow(parent)))
        return 0;
    // A child is placed relative to its parent, so it cannot do without one.
    if ((style & WS_CHILD) != 0 && parent == 0)
        return 0;
    width = win16::user::ChosenSize(width, GetSystemMetrics(SM_CXSCREEN));
    height = win16::user::ChosenSize(height, GetSystemMetrics(SM_CYSCREEN));
    x = x == CW_USEDEFAULT ? 0 : x;
    y = y == CW_USEDEFAULT ? 0 : y;
    // A window asked for at 0 x 0 is that size, and so shows nothing (the
    // file dialogs hide controls so); its backing has a pixel.
    const HWND window = win16::user::NewWindowRecord(std::max(width, 1), std::max(height, 1));
    if (window == 0)
        return 0;
    WindowRecord* record = LookupWindow(window);
    // The true size replaces the one raised to at least a pixel for the backing.
    record->width = width;
    record->height = height;
    const ATOM atom = IS_INTRESOURCE(class_name)
                          ? static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(class_name))
                          : win16::user::FindNameAtom(class_name);
    record->class_atom = atom;
    record->procedure = window_class->lpfnWndProc;
    // Shown only once WM_CREATE has succeeded, as ShowWindow would.
    record->style = style & ~WS_VISIBLE;
    record->ex_style = ex_style;
    record->x = x;
    record->y = y;
    // One argument, two meanings: a child's parent, or the owner of any other window. Only one of
    // the two fields is set.
    if ((style & WS_CHILD) != 0)
        record->parent = parent;
    else
        record->owner = parent;
    record->instance = instance;
    record->menu = menu;
    // The extra bytes start as zeros, and their number is fixed here for GetWindowWord and its
    // relatives.
    record->extra.assign(static_cast<std::size_t>(window_class->cbWndExtra), 0);
    win16::user::CurrentEventSource().WindowCreated(window);

    // Carries the style as asked for, with WS_VISIBLE still in it, though the record has that bit
    // cleared. It lives on this function's stack, so a procedure must not keep the pointer.
    CREATESTRUCT create{.lpCreateParams = param,
                        .hInstance = instance,
                        .hMenu = menu,
                        .hwndParent = parent,
                        .cy = height,
                        .cx = width,
                        .y = y,
                        .x = x,
                        .style = static_cast<LONG>(style),
                        .lpszName = title,
                        .lpszClass = class_name,
                        .dwExStyle = ex_style};
    {
        const win16::ScopedFarAddress address(&create);
        // A 0 from WM_NCCREATE means WM_CREATE is not sent at all. Either refusal goes through
        // DestroyWindow, so the procedure may still see WM_DESTROY and WM_NCDESTROY for a window
        // that was never finished.
        if (SendMessage(window, WM_NCCREATE, 0, address.value()) == 0 ||
            SendMessage(window, WM_CREATE, 0, address.value()) == -1) {
            DestroyWindow(window);
            return 0;
        }
    }
    // Windows sends the first size and place once WM_CREATE has succeeded.
    SendMessage(window, WM_SIZE, SIZE_RESTORED,
                MAKELONG(static_cast<WORD>(width), static_cast<WORD>(height)));
    // Each coordinate is cut to 16 bits: x -1 and y 2 travel as 0x0002FFFF.
    SendMessage(window, WM_MOVE, 0, MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
    // The procedure may have destroyed the window during the messages above.
    if (!IsWindow(window))
        return 0;
    // Tests the argument, as the record's bit is clear; that is also why ShowWindow sees a change
    // and sends WM_SHOWWINDOW.
    if ((style & WS_VISIBLE) != 0)
        ShowWindow(window, SW_SHOW);
    return window;
}

HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, class_name, title, style, x, y, width, height, parent, menu, instance,
                          param);
}

// Takes down a window and what depends on it: owned windows first, then WM_DESTROY, then the
// children, then WM_NCDESTROY. So a window can still reach its children while it handles
// WM_DESTROY, and they are gone by WM_NCDESTROY.
BOOL DestroyWindow(HWND window) {
    WindowRecord* record = LookupWindow(window);
    if (record == nullptr || record->destroying)
        return FALSE;
    // Set before any message goes out, so a DestroyWindow call from the window's own procedure
    // returns FALSE instead of starting over.
    record->destroying = true;
    if (IsWindowVisible(window))
        win16::user::NoteWindowsUnderPointerChanged();
    // As on hiding, the owner takes the activation of the window going away,
    // while that is still on the screen to hand it over.
    if (GetActiveWindow() == window) {
        const WindowRecord* owner = LookupWindow(record->owner);
        // An owner that is itself being destroyed is about to vanish and is not activated.
        if (owner != nullptr && !owner->destroying)
            SetActiveWindow(record->owner);
    }
    for (const HWND owned : win16::user::WindowsWith(window, false))
        DestroyWindow(owned);
    if (IsWindow(window)) {
        SendMessage(window, WM_DESTROY, 0, 0);
        for (const HWND child : win16::user::WindowsWith(window, true))
            DestroyWindow(child);
        SendMessage(window, WM_NCDESTROY, 0, 0);
    }
    // The clearing waits until after the last message, since the procedure can set timers or post
    // messages right up to WM_NCDESTROY.
    win16::user::KillWindowTimers(window);
    win16::user::DropQueuedMessages(window);
    win16::user::ForgetWindowInput(window);
    win16::user::ForgetScrollPositions(window);
    win16::user::ForgetCapture(window);
    win16::user::ForgetSystemMenu(window);
    win16::user::CurrentEventSource().WindowDestroyed(window);
    // The record goes last, after the tables kept by window handle have been cleared.
    win16::user::RetireWindowRecord(window);
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return LookupWindow(window) != nullptr ? TRUE : FALSE;
}

// Calls the given procedure directly, not the one in the record, so a subclassing procedure can
// pass messages on to its predecessor.
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

WORD GetWindowWord(HWND window, int index) {
    const WindowRecord* record = LookupWindow(window);
    if (record == nullptr)
        return 0;
    switch (index) {
        case GWW_HINSTANCE:
            return record->instance;
        case GWW_HWNDPARENT:
            // A child answers with its parent, another window with its owner, as in GetParent.
            return record->parent != 0 ? record->parent : record->owner;
        case GWW_ID:
            return record->menu;
        default:
            break;
    }
    if (!win16::user::ExtraFits(record, index, 2))
        return 0;
    WORD value;
    // Copied bytewise, since index may be odd and the data unaligned.
    std::memcpy(&value, record->extra.data() + index, sizeof value);
    return value;
}

WORD SetWindowWord(HWND window, int index, WORD value) {
    WindowRecord* record = LookupWindow(window);
    if (record == nullptr)
        return 0;
    // Read before the switch, while the old value is still there to return.
    const WORD previous = GetWindowWord(window, index);
    switch (index) {
        case GWW_HINSTANCE:
            record->instance = value;
            return previous;
        case GWW_ID:
            record->menu = value;
            return previous;
        // The parent cannot be changed this way: nothing is written and the result is 0.
        case GWW_HWNDPARENT:
            return 0;
        default:
            break;
    }
    if (!win16::user::ExtraFits(record, index, 2))
        return 0;
    std::memcpy(record->extra.data() + index, &value, sizeof value);
    return previous;
}

LONG GetWindowLong(HWND window, int index) {
    const WindowRecord* record = LookupWindow(window);
    if (record == nullptr)
        return 0;
    switch (index) {
        case GWL_WNDPROC:
            // A procedure does not go out as a plain pointer but as the LONG that FarProcAddress
            // gives for it; SetWindowLong turns such a value back with FarProc.
            return win16::FarProcAddress(record->procedure);
        case GWL_STYLE:
            return static_cast<LONG>(record->style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(record->ex_style);
        default:
            break;
    }
    if (!win16::user::ExtraFits(record, index, 4))
        return 0;
    LONG value;
    std::memcpy(&value, record->extra.data() + index, sizeof value);
    return value;
}

LONG SetWindowLong(HWND window, int index, LONG value) {
    WindowRecord* record = LookupWindow(window);
    if (record == nullptr)
        return 0;
    const LONG previous = GetWindowLong(window, index);
    switch (index) {
        case GWL_WNDPROC: {
            const auto procedure = win16::FarProc<WNDPROC>(value);
            // A value that yields no procedure leaves the present one in place.
            if (procedure == nullptr)
                return 0;
            record->procedure = procedure;
            return previous;
        }
        case GWL_STYLE:
            // Replaces all the style bits, so a caller changing one must start from GetWindowLong.
            // Unlike ShowWindow and EnableWindow, this sends no message and does not tell the
            // event source.
            record->style = static_cast<DWORD>(value);
            return previous;
        case GWL_EXSTYLE:
            record->ex_style = static_cast<DWORD>(value);
            return previous;
        default:
            break;
    }
    if (!win16::user::ExtraFits(record, index, 4))
        return 0;
    std::memcpy(record->extra.data() + index, &value, sizeof value);
    return previous;
}

// Does what SetWindowLong does with GWL_WNDPROC, but with typed pointers. The caller keeps the
// result to hand to CallWindowProc.
WNDPROC SubclassWindow(HWND window, WNDPROC procedure) {
    WindowRecord* record = LookupWindow(window);
    if (record == nullptr || procedure == nullptr)
        return nullptr;
    const WNDPROC previous = record->procedure;
    record->procedure = procedure;
    return previous;
}

HWND GetParent(HWND window) {
    const WindowRecord* record = LookupWindow(window);
    if (record == nullptr)
        return 0;
    return record->parent != 0 ? record->parent : record->owner;
}

// Returns whether the window was visible before, not whether the call worked. Messages and
// redrawing happen only on a real change, while activation is considered even for a window already
// shown.
BOOL ShowWindow(HWND window, int command) {
    WindowRecord* record = LookupWindow(window);
    if (record == nullptr)
        return FALSE;
    const bool was_visible = record->visible();
    // Every command but SW_HIDE counts as showing, the minimizing ones included.
    const bool show = command != SW_HIDE;
    if (show != was_visible) {
        SendMessage(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        // The handler of WM_SHOWWINDOW may have destroyed the window, so the old pointer cannot be
        // trusted.
        record = LookupWindow(window);
        if (record == nullptr)
            return was_visible ? TRUE : FALSE;
        if (show)
            record->style |= WS_VISIBLE;
        else
            record->style &= ~WS_VISIBLE;
        win16::user::CurrentEventSource().WindowShown(window, show);
        win16::user::NoteWindowsUnderPointerChanged();
        if (show)
            InvalidateRect(window, nullptr, TRUE);
    }
    const bool top_level = (record->style & WS_CHILD) == 0;
    const bool activates = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                           command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
    // Children are never activated from here. On hiding, the active window hands over to its owner
    // if that is live.
    if (show && top_level && activates)
        SetActiveWindow(window);
    else if (!show && GetActiveWindow() == window && IsWindow(record->owner))
        SetActiveWindow(record->owner);
    return was_visible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    const WindowRecord* record = LookupWindow(window);
    if (record == nullptr)
        return FALSE;
    // Climbs from child to parent, as a child shows only if every window above it does. The climb
    // ends at the first window that is not a child; a parent that is no longer live gives FALSE.
    while (record != nullptr) {
        if (!record->visible())
            return FALSE;
        if ((record->style & WS_CHILD) == 0 || record->parent == 0)
            return TRUE;
        record = LookupWindow(record->parent);
    }
    return FALSE;
}

// Returns whether the window was disabled before the call, so 0 means it was enabled or is not
// live.
BOOL EnableWindow(HWND window, BOOL enable) {
    WindowRecord* record = LookupWindow(window);
    if (record == nullptr)
        return FALSE;
    const bool was_disabled = (record->style & WS_DISABLED) != 0;
    // Nothing to do when the state already matches: a disabled window (true) and enable FALSE
    // (true) are equal, so no WM_ENABLE is sent.
    if (was_disabled == (enable == FALSE))
        return was_disabled ? TRUE : FALSE;
    if (enable)
        record->style &= ~WS_DISABLED;
    else
        record->style |= WS_DISABLED;
    // A disabled window must not keep the keyboard focus, so it is given up before WM_ENABLE
    // arrives.
    if (!enable && GetFocus() == window)
        SetFocus(0);
    SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    win16::user::CurrentEventSource().WindowEnabled(window, enable != FALSE);
    return was_disabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    const WindowRecord* record = LookupWindow(window);
    return record != nullptr && (record->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    const WindowRecord* record = LookupWindow(window);
    if (record == nullptr || rect == nullptr)
        return FALSE;
    int left = record->x;
    int top = record->y;
    // A child's place is relative to its parent, so the offsets are added up to the first window
    // that is not a child. A child at (10, 20) in a window at (100, 50) has its left at 110 and
    // its top at 70. If a parent is missing, the sum so far stands.
    for (const WindowRecord* up = record; (up->style & WS_CHILD) != 0;) {
        up = LookupWindow(up->parent);
        if (up == nullptr)
            break;
        left += up->x;
        top += up->y;
    }
    *rect = RECT{left, top, left + record->width, top + record->height};
    return TRUE;
}

HWND WindowFromPoint(POINT point) {
    // A disabled child gives the point to its parent, as it takes no input.
    HWND found = win16::user::VisibleWindowAt(0, point);
    // Goes one level deeper on each round until no child holds the point. The first round tests
    // the top-level window itself, so a disabled one is still returned, but its children are not
    // searched.
    for (HWND child = found; child != 0; child = win16::user::VisibleWindowAt(found, point)) {
        if ((win16::user::LookupWindow(child)->style & WS_DISABLED) != 0)
            break;
        found = child;
    }
    return found;
}

BOOL SetWindowText(HWND window, LPCSTR text) {
    if (!IsWindow(window))
        return FALSE;
    const win16::ScopedFarAddress address(text);
    // The text goes through the procedure, which may store it its own way or refuse it with 0.
    return SendMessage(window, WM_SETTEXT, 0, address.value()) != 0 ? TRUE : FALSE;
}

int GetWindowText(HWND window, LPSTR buffer, int size) {
    if (buffer == nullptr || size < 1 || !IsWindow(window))
        return 0;
    // Leaves an empty string if the procedure writes nothing.
    buffer[0] = '\0';
    const win16::ScopedFarAddress address(buffer);
    // The size is capped to fit 16 bits: 70000 is passed as 65535, not cut to 4464.
    return static_cast<int>(SendMessage(
        window, WM_GETTEXT, static_cast<WPARAM>(std::min(size, 0xFFFF)), address.value()));
}

// The length is whatever the procedure answers to WM_GETTEXTLENGTH; unlike GetWindowText, this
// does not test the handle first.
int GetWindowTextLength(HWND window) {
    return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}
