#include "win16/user/qt/native_window_watch.h"

#include <xcb/xcb.h>

#include "win16/user/qt/screen_window.h"
#include "win16/user/window_record.h"

namespace win16::user::qt {

bool NativeWindowWatch::nativeEventFilter(const QByteArray& event_type, void* message,
                                          qintptr* /*result*/) {
    if (event_type != "xcb_generic_event_t" || message == nullptr)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
        return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    for (const HWND window : WindowList()) {
        const WindowRecord* record = LookupWindow(window);
        if (record == nullptr || record->presentation == nullptr)
            continue;
        auto* presentation = static_cast<WindowPresentation*>(record->presentation);
        // An adopted window's owner ending it is followed by its own poll.
        if (presentation->Foreign())
            continue;
        ScreenWindow& view = presentation->View();
        // winId() would make a native window for one that has none.
        if (view.handle() != nullptr && view.winId() == destroyed->window)
            view.NativeWindowLost();
    }
    // Qt sees the event as well.
    return false;
}

}  // namespace win16::user::qt
