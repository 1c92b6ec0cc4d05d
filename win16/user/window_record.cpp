/*
 * Owns the record of each live window, along with the handle that finds it and its place in the
 * creation-ordered list. NewWindowRecord sets these up together with a backing surface, and
 * EndRecord takes them down. A backing that a drawing context still holds can't be deleted, so it
 * is parked in a retired list, which DeleteRetiredBackings tries again later.
 */
#include "win16/user/window_record.h"

#include <algorithm>
#include <memory>
#include <new>

#include "win16/gdi/window_backing.h"
#include "win16/kernel/handle_table.h"
#include "win16/user/window_styles.h"

namespace win16::user {
namespace {

std::vector<HWND>& Windows() {
    static std::vector<HWND> windows;
    return windows;
}

// Backings of windows that ended while a context of theirs was still out.
std::vector<HBITMAP>& RetiredBackings() {
    static std::vector<HBITMAP> backings;
    return backings;
}

// The caller must settle record->backing first, because the record is gone afterwards.
void EndRecord(HWND window, WindowRecord* record) {
    ReleaseHandle(window, HandleKind::Window);
    std::erase(Windows(), window);
    delete record;
}

}  // namespace

bool WindowRecord::visible() const {
    return (style & WS_VISIBLE) != 0;
}

HWND NewWindowRecord(int width, int height) {
    const HBITMAP backing = gdi::CreateWindowBacking(width, height);
    if (backing == 0)
        return 0;
    auto record = std::unique_ptr<WindowRecord>(
        new (std::nothrow) WindowRecord{.width = width, .height = height, .backing = backing});
    const HWND window = record ? AllocateHandle(HandleKind::Window, record.get()) : 0;
    if (window == 0) {
        gdi::DeleteWindowBacking(backing);
        return 0;
    }
    Windows().push_back(window);
    record.release();
    return window;
}

bool DestroyWindowRecord(HWND window) {
    WindowRecord* record = LookupWindow(window);
    if (record == nullptr || !gdi::DeleteWindowBacking(record->backing))
        return false;
    EndRecord(window, record);
    return true;
}

bool RetireWindowRecord(HWND window) {
    WindowRecord* record = LookupWindow(window);
    if (record == nullptr)
        return false;
    if (!gdi::DeleteWindowBacking(record->backing))
        RetiredBackings().push_back(record->backing);
    EndRecord(window, record);
    return true;
}

bool ResizeWindowRecord(HWND window, int width, int height) {
    WindowRecord* record = LookupWindow(window);
    if (record == nullptr)
        return false;
    // The new surface is made before the old one is let go, so a failure leaves the window as it
    // was. A 0 x 40 window gets a 1 x 40 surface but keeps 0 as its width.
    const HBITMAP backing = gdi::CreateWindowBacking(std::max(width, 1), std::max(height, 1));
    if (backing == 0)
        return false;
    if (!gdi::DeleteWindowBacking(record->backing))
        RetiredBackings().push_back(record->backing);
    record->backing = backing;
    record->width = width;
    record->height = height;
    return true;
}

void DeleteRetiredBackings() {
    std::erase_if(RetiredBackings(),
                  [](HBITMAP backing) { return gdi::DeleteWindowBacking(backing); });
}

WindowRecord* LookupWindow(HWND window) {
    return static_cast<WindowRecord*>(LookupHandle(window, HandleKind::Window));
}

// This is the live list itself: making or ending a window while looping over it can break the
// iterators.
const std::vector<HWND>& WindowList() {
    return Windows();
}

}  // namespace win16::user
