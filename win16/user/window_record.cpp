#include "win16/user/window_record.h"

#include <memory>
#include <new>

#include "win16/gdi/window_backing.h"
#include "win16/kernel/handle_table.h"

namespace win16::user {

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
    record.release();
    return window;
}

bool DestroyWindowRecord(HWND window) {
    WindowRecord* record = LookupWindow(window);
    if (record == nullptr || !gdi::DeleteWindowBacking(record->backing))
        return false;
    ReleaseHandle(window, HandleKind::Window);
    delete record;
    return true;
}

WindowRecord* LookupWindow(HWND window) {
    return static_cast<WindowRecord*>(LookupHandle(window, HandleKind::Window));
}

}  // namespace win16::user
