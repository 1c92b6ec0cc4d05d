/*
 * Keeps one update rectangle per window in its WindowRecord and turns it into painting.
 * InvalidateRect grows the rectangle and sets needs_paint, which the message queue reads to make
 * up WM_PAINT; UpdateWindow sends that message at once instead. BeginPaint hands the rectangle to
 * the painter and clears it, so a window procedure that neither calls it nor validates is asked to
 * paint again. The update rectangle means something only while needs_paint is set.
 */
#include "win16/user/paint.h"

#include <algorithm>
#include <cstring>

#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/window.h"
#include "win16/user/window_dc.h"
#include "win16/user/window_record.h"
#include "win16/user/window_styles.h"

namespace {

bool IsEmpty(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// The smallest rectangle around both, which may take in area that neither covered.
RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// A rectangle wholly outside the client area comes out inverted, which IsEmpty also counts as
// empty.
RECT Clipped(const RECT& rect, const win16::user::WindowRecord& record) {
    return RECT{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, record.width),
                std::min(rect.bottom, record.height)};
}

void Validate(win16::user::WindowRecord& record) {
    record.needs_paint = false;
    record.needs_erase = false;
    record.update = RECT{0, 0, 0, 0};
}

// What is left of the update rectangle once rect is painted, while that is
// still one rectangle; otherwise the update rectangle stays whole.
void Subtract(win16::user::WindowRecord& record, const RECT& rect) {
    RECT& update = record.update;
    const bool spans_width = rect.left <= update.left && rect.right >= update.right;
    const bool spans_height = rect.top <= update.top && rect.bottom >= update.bottom;
    if (spans_width && spans_height) {
        Validate(record);
        return;
    }
    // One edge moves when rect covers a whole side: with update {0,0,100,50}, painting
    // {0,0,100,20} leaves {0,20,100,50}. A strip across the middle, {0,20,100,30}, matches no case
    // and leaves update as it was.
    if (spans_width && rect.top <= update.top && rect.bottom > update.top)
        update.top = rect.bottom;
    else if (spans_width && rect.bottom >= update.bottom && rect.top < update.bottom)
        update.bottom = rect.top;
    else if (spans_height && rect.left <= update.left && rect.right > update.left)
        update.left = rect.right;
    else if (spans_height && rect.right >= update.right && rect.left < update.right)
        update.right = rect.left;
}

}  // namespace

void InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    win16::user::WindowRecord* record = win16::user::LookupWindow(window);
    if (record == nullptr)
        return;
    const RECT whole{0, 0, record->width, record->height};
    const RECT added = rect != nullptr ? Clipped(*rect, *record) : whole;
    if (IsEmpty(added))
        return;
    // A validated record holds {0,0,0,0}; a union with that would stretch the new area to the
    // origin.
    record->update = record->needs_paint ? Union(record->update, added) : added;
    record->needs_paint = true;
    // An earlier request to erase outlasts later calls that pass FALSE.
    record->needs_erase = record->needs_erase || erase != FALSE;
}

void ValidateRect(HWND window, const RECT* rect) {
    win16::user::WindowRecord* record = win16::user::LookupWindow(window);
    if (record == nullptr || !record->needs_paint)
        return;
    if (rect == nullptr)
        Validate(*record);
    else if (!IsEmpty(*rect))
        Subtract(*record, *rect);
}

void UpdateWindow(HWND window) {
    const win16::user::WindowRecord* record = win16::user::LookupWindow(window);
    if (record == nullptr || !IsWindowVisible(window))
        return;
    if (record->needs_paint)
        SendMessage(window, WM_PAINT, 0, 0);
    // Painting may create or destroy windows, so the loop walks a copy of the list and looks each
    // handle up again.
    for (const HWND child : std::vector<HWND>(win16::user::WindowList())) {
        const win16::user::WindowRecord* other = win16::user::LookupWindow(child);
        if (other != nullptr && other->parent == window && (other->style & WS_CHILD) != 0)
            UpdateWindow(child);
    }
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase) {
    win16::user::WindowRecord* record = win16::user::LookupWindow(window);
    if (record == nullptr)
        return FALSE;
    if (rect != nullptr)
        *rect = record->needs_paint ? record->update : RECT{0, 0, 0, 0};
    if (erase && record->needs_erase) {
        // Cleared before the message goes out, so a handler that calls back in here does not erase
        // twice.
        record->needs_erase = false;
        const HDC dc = GetDC(window);
        SendMessage(window, WM_ERASEBKGND, dc, 0);
        ReleaseDC(window, dc);
        // The handler may have destroyed the window, so the old pointer is not used again.
        record = win16::user::LookupWindow(window);
    }
    return record != nullptr && record->needs_paint ? TRUE : FALSE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    win16::user::WindowRecord* record = win16::user::LookupWindow(window);
    if (record == nullptr || paint == nullptr)
        return 0;
    const HDC dc = GetDC(window);
    // Leaves the update rectangle pending, so the paint can be tried again.
    if (dc == 0)
        return 0;
    std::memset(paint, 0, sizeof *paint);
    paint->hdc = dc;
    paint->rcPaint = record->needs_paint ? record->update : RECT{0, 0, 0, 0};
    const bool erase = record->needs_erase;
    // Comes after the rectangle and erase flag are read, and before WM_ERASEBKGND, so that
    // whatever its handler invalidates stays pending.
    Validate(*record);
    // fErase tells the painter that the background still needs erasing.
    paint->fErase = erase && SendMessage(window, WM_ERASEBKGND, dc, 0) == 0 ? TRUE : FALSE;
    return dc;
}

// Only gives back the DC; BeginPaint has already validated the window.
void EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (paint != nullptr && paint->hdc != 0)
        ReleaseDC(window, paint->hdc);
}
