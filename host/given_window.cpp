#include "host/given_window.h"

#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/window.h"
#include "win16/user/window_styles.h"

namespace host {
namespace {

HWND given_window = 0;
WNDPROC given_watch = nullptr;
WNDPROC class_procedure_below = nullptr;

}  // namespace

HWND GivenSaverWindow() {
    return IsWindow(given_window) ? given_window : 0;
}

void SetGivenSaverWindow(HWND window) {
    given_window = window;
}

void SetGivenWindowWatch(WNDPROC watch) {
    given_watch = watch;
}

WNDPROC GivenWindowClassProcedure() {
    return class_procedure_below;
}

HWND TakeGivenSaverWindow(WNDPROC class_procedure) {
    const HWND window = GivenSaverWindow();
    if (window == 0 || class_procedure == nullptr)
        return 0;
    class_procedure_below = class_procedure;
    SubclassWindow(window, given_watch != nullptr ? given_watch : class_procedure);
    // The other program's window is shown already and is no top-level
    // window of ours to keep on top: it is a plain visible popup.
    SetWindowLong(window, GWL_STYLE, LONG(WS_POPUP | WS_VISIBLE));
    // Nothing in the saver's creation reads the creation data.
    if (SendMessage(window, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(window);
        return 0;
    }
    return window;
}

}  // namespace host
