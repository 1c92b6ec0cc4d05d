/*
 * Keeps the cursor, the active window, the focus and the input method switch in one shared state,
 * and tells the event source when the program changes them. Activation and focus work on each
 * other: focusing a window first activates its top-level window, and deactivating the program
 * takes the focus away. Both send messages whose handlers may change the state or destroy windows,
 * so the code reads the state and tests the windows again after sending.
 */
#include "win16/user/input_state.h"

#include <algorithm>
#include <array>

#include "win16/kernel/handle_table.h"
#include "win16/user/cursor_record.h"
#include "win16/user/cursor_resources.h"
#include "win16/user/event_source.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/system_metrics.h"
#include "win16/user/window.h"
#include "win16/user/window_cleanup.h"
#include "win16/user/window_record.h"
#include "win16/user/window_styles.h"

namespace win16::user {
namespace {

constexpr std::array<WORD, 4> kStandardCursors{IDC_ARROW_ID, IDC_IBEAM_ID, IDC_WAIT_ID,
                                               IDC_CROSS_ID};

struct InputState {
    POINT cursor_position{0, 0};
    HCURSOR cursor = 0;
    int show_count = 0;
    HWND active = 0;
    HWND focus = 0;
    bool ime_enabled = true;
};

// The screen shows the arrow until the program chooses another cursor, so
// hiding it is a change from the start.
InputState FreshState() {
    InputState fresh;
    fresh.cursor = LoadCursor(0, IDC_ARROW);
    return fresh;
}

InputState& State() {
    // Built on first use through FreshState and LoadCursor. LoadCursor must not call State()
    // itself, as that would enter this initialisation again before it has finished.
    static InputState state = FreshState();
    return state;
}

// The system's cursors live for the whole run, made on first use.
std::array<CursorRecord, kStandardCursors.size()>& CursorRecords() {
    // Entry i here belongs to entry i of kStandardCursors and of CursorHandles; LoadCursor relies
    // on the three sharing one index.
    static std::array<CursorRecord, kStandardCursors.size()> records = [] {
        std::array<CursorRecord, kStandardCursors.size()> made{};
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i].id = kStandardCursors[i];
        return made;
    }();
    return records;
}

std::array<HCURSOR, kStandardCursors.size()>& CursorHandles() {
    static std::array<HCURSOR, kStandardCursors.size()> handles{};
    return handles;
}

void TellCursor() {
    CurrentEventSource().CursorChanged(State().cursor, State().show_count >= 0);
}

// Climbs through the parents while the window is a child. A popup ends the climb even when it has
// a parent, and a window that is not live gives 0.
HWND TopLevelOf(HWND window) {
    while (const WindowRecord* record = LookupWindow(window)) {
        if ((record->style & WS_CHILD) == 0 || record->parent == 0)
            return window;
        window = record->parent;
    }
    return 0;
}

}  // namespace

void SetCursorPosFromInput(int x, int y) {
    State().cursor_position = {x, y};
}

WORD StandardCursorId(HCURSOR cursor) {
    const auto* record = static_cast<const CursorRecord*>(LookupHandle(cursor, HandleKind::Cursor));
    return record != nullptr ? record->id : 0;
}

void ResetInputState() {
    State() = FreshState();
}

// Clears the fields without sending messages or telling the event source.
void ForgetWindowInput(HWND window) {
    if (State().active == window)
        State().active = 0;
    if (State().focus == window)
        State().focus = 0;
}

}  // namespace win16::user

using win16::user::CurrentEventSource;
using win16::user::State;

void GetCursorPos(POINT* point) {
    if (point != nullptr)
        *point = State().cursor_position;
}

void SetCursorPos(int x, int y) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. A
    // screen 640 wide gives 0 to 639.
    x = std::clamp(x, 0, std::max(GetSystemMetrics(SM_CXSCREEN) - 1, 0));
    y = std::clamp(y, 0, std::max(GetSystemMetrics(SM_CYSCREEN) - 1, 0));
    State().cursor_position = {x, y};
    CurrentEventSource().CursorMoved(x, y);
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    using win16::user::kStandardCursors;
    if (!IS_INTRESOURCE(name))
        return 0;
    const auto id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    if (instance != 0)
        return win16::user::LoadResourceCursor(instance, id);
    for (std::size_t i = 0; i < kStandardCursors.size(); ++i) {
        if (kStandardCursors[i] != id)
            continue;
        // The handle is made at the first request and kept, so later loads of the same system
        // cursor return it again.
        HCURSOR& handle = win16::user::CursorHandles()[i];
        if (handle == 0)
            handle =
                win16::AllocateHandle(win16::HandleKind::Cursor, &win16::user::CursorRecords()[i]);
        return handle;
    }
    return 0;
}

HCURSOR GetCursor() {
    return State().cursor;
}

HCURSOR SetCursor(HCURSOR cursor) {
    if (cursor != 0 && win16::KindOfHandle(cursor) != win16::HandleKind::Cursor)
        return 0;
    const HCURSOR previous = State().cursor;
    State().cursor = cursor;
    if (cursor != previous)
        win16::user::TellCursor();
    return previous;
}

int ShowCursor(BOOL show) {
    const bool was_shown = State().show_count >= 0;
    State().show_count += show ? 1 : -1;
    // Only crossing between 0 and -1 changes what is seen: the first hide tells the event source,
    // a second one to -2 does not, and then two shows are needed.
    if ((State().show_count >= 0) != was_shown)
        win16::user::TellCursor();
    return State().show_count;
}

HWND GetActiveWindow() {
    return State().active;
}

HWND SetActiveWindow(HWND window) {
    if (window != 0 && !IsWindow(window))
        return 0;
    const HWND previous = State().active;
    if (previous == window)
        return previous;
    // Stored before any message goes out, so handlers asking for the active window get the new
    // one, and a nested call for the same window returns at once.
    State().active = window;
    if (IsWindow(previous)) {
        SendMessage(previous, WM_NCACTIVATE, FALSE, 0);
        SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, MAKELONG(window, 0));
        if (window == 0)
            SendMessage(previous, WM_ACTIVATEAPP, FALSE, 0);
    }
    if (window == 0) {
        // With 0 SetFocus skips its activation step, so this does not lead back here.
        SetFocus(0);
    } else if (IsWindow(window)) {
        if (previous == 0)
            SendMessage(window, WM_ACTIVATEAPP, TRUE, 0);
        SendMessage(window, WM_NCACTIVATE, TRUE, 0);
        SendMessage(window, WM_ACTIVATE, WA_ACTIVE, MAKELONG(previous, 0));
    }
    // Reports the state as it is now, since a handler above may have activated another window.
    CurrentEventSource().WindowActivated(State().active);
    return previous;
}

HWND GetFocus() {
    return State().focus;
}

HWND SetFocus(HWND window) {
    if (window != 0 && !IsWindow(window))
        return 0;
    const HWND before = State().focus;
    if (window != 0) {
        // The focus lives in the active window; taking it activates that,
        // which may give the focus to the top window on the way.
        const HWND top = win16::user::TopLevelOf(window);
        if (top != State().active)
            SetActiveWindow(top);
    }
    // Read again because activation may have moved the focus. If A had it and activation gave it
    // to the top window T, T gets WM_KILLFOCUS while the caller still gets A back.
    const HWND previous = State().focus;
    if (previous == window)
        return before;
    if (IsWindow(previous))
        SendMessage(previous, WM_KILLFOCUS, window, 0);
    // The WM_KILLFOCUS handler may have destroyed the window that was to get the focus.
    if (window != 0 && !IsWindow(window))
        return before;
    State().focus = window;
    if (window != 0)
        SendMessage(window, WM_SETFOCUS, IsWindow(previous) ? previous : 0, 0);
    CurrentEventSource().FocusChanged(State().focus);
    return before;
}

BOOL WINNLSEnableIME(HWND /*window*/, BOOL enable) {
    const bool previous = State().ime_enabled;
    State().ime_enabled = enable != FALSE;
    if (State().ime_enabled != previous)
        CurrentEventSource().ImeEnabled(State().ime_enabled);
    return previous ? TRUE : FALSE;
}

void MessageBeep(UINT type) {
    CurrentEventSource().Beep(type);
}
