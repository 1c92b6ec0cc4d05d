#include "host/saver_base_proc.h"

#include <cstdlib>

#include "host/check_unlock.h"
#include "settings/program.h"
#include "win16/user/input_state.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/window.h"

SaverInputState SaverInput;

namespace {

// A hand resting on the mouse or a shaking desk moves the cursor a little;
// only more than this in x and y together ends the saver.
constexpr int kMoveTolerance = 3;

LRESULT MovementTest(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    POINT cursor{};
    GetCursorPos(&cursor);
    if (SaverInput.MoveReferenceSet == 0) {
        SaverInput.MoveReferenceX = std::int16_t(cursor.x);
        SaverInput.MoveReferenceY = std::int16_t(cursor.y);
        SaverInput.MoveReferenceSet = 1;
        return DefWindowProc(window, message, wParam, lParam);
    }
    // The reference stays the first position: a slow drift adds up.
    const std::int16_t dx =
        std::int16_t(std::abs(std::int16_t(cursor.x - SaverInput.MoveReferenceX)));
    const std::int16_t dy =
        std::int16_t(std::abs(std::int16_t(cursor.y - SaverInput.MoveReferenceY)));
    if (std::int16_t(dx + dy) > kMoveTolerance)
        return AttemptClose(window, message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

// Moves the cursor one pixel away from where the click was, so the screen
// beneath does not take the click as its own when the saver ends; at the
// lower right corner, where the first move is refused both ways, it goes
// left instead.
void NudgeCursor() {
    POINT target{};
    GetCursorPos(&target);
    target.x += 1;
    target.y += 1;
    SetCursorPos(target.x, target.y);
    POINT reached{};
    GetCursorPos(&reached);
    if (reached.x != target.x && reached.y != target.y)
        target.x -= 2;
    target.y -= 2;
    SetCursorPos(target.x, target.y);
}

}  // namespace

LRESULT AttemptClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (SaverInput.CloseInProgress != 0)
        return 0;
    SaverInput.CloseInProgress = 1;
    // The check may run a modal prompt, inside which this window's messages
    // come here again; CloseInProgress turns them away.
    if (SaverUnlockCheck(SaverWindow) == 1) {
        PostMessage(window, WM_CLOSE, 0, 0);
        return DefWindowProc(window, message, wParam, lParam);
    }
    SaverInput.CloseInProgress = 0;
    SetFocus(window);
    // A movement that did not unlock is measured again from where it ended;
    // a key or a click leaves the reference as it was.
    if (message == WM_MOUSEMOVE)
        SaverInput.MoveReferenceSet = 0;
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT SaverBaseProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            SaverInput.SaverImeState = std::int16_t(WINNLSEnableIME(0, FALSE));
            break;
        case WM_DESTROY:
            if (SaverInput.SaverImeState != 0)
                WINNLSEnableIME(0, TRUE);
            PostQuitMessage(0);
            break;
        case WM_SETCURSOR:
            SetCursor(0);
            break;
        case WM_MOUSEMOVE:
            return MovementTest(window, message, wParam, lParam);
        case WM_ACTIVATE:
        case WM_ACTIVATEAPP:
            // Losing the activation closes only when the cursor has moved too.
            if (wParam == 0)
                return MovementTest(window, message, wParam, lParam);
            break;
        case WM_NCACTIVATE:
            // The window stays active while it runs; the password prompt may
            // take the activation once a check has begun.
            if (wParam == 0 && SaverInput.CloseInProgress == 0)
                return 0;
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return AttemptClose(window, message, wParam, lParam);
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
            NudgeCursor();
            return AttemptClose(window, message, wParam, lParam);
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            // A turn of the wheel is input as a click is; it clicks nothing
            // beneath, so the cursor stays where it is.
            return AttemptClose(window, message, wParam, lParam);
        case WM_SYSCOMMAND:
            if (wParam == SC_SCREENSAVE || wParam == SC_CLOSE)
                return 0;
            break;
        default:
            break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}
