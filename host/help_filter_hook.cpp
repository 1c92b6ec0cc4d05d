#include "host/help_filter_hook.h"

#include "win16/user/far_pointer.h"
#include "win16/user/hooks.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/virtual_keys.h"
#include "win16/user/window.h"
#include "win16/user/window_styles.h"

HOOKPROC FilterHookInstance = nullptr;
HOOKPROC PreviousFilterHook = nullptr;

namespace {

// The first window up the chain that is no child: normally the dialog box
// itself, wherever the focus was in it.
HWND HelpTarget(HWND window) {
    while ((GetWindowLong(window, GWL_STYLE) & LONG(WS_CHILD)) != 0) {
        const HWND parent = HWND(GetWindowWord(window, GWW_HWNDPARENT));
        if (parent == 0)
            break;
        window = parent;
    }
    return window;
}

}  // namespace

LRESULT HELPMESSAGEFILTERHOOKFUNCTION(int code, WPARAM wParam, LPARAM lParam) {
    if (code < 0)
        return DefHookProc(code, wParam, lParam, &PreviousFilterHook);
    // Menus, scroll bars, moving and sizing: not passed on.
    if (code > 0)
        return 0;
    const MSG* message = win16::FarObject<MSG>(lParam);
    if (message == nullptr || message->message != WM_KEYDOWN || message->wParam != VK_F1)
        return DefHookProc(code, wParam, lParam, &PreviousFilterHook);
    if (message->hwnd != 0)
        PostMessage(HelpTarget(message->hwnd), HelpMessage, 0, 0);
    return 1;
}
