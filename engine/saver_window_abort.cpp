/*
 * Keeps the saver window answering its messages while the companion library is busy, and tells the
 * library whether to carry on.
 */
#include "engine/saver_window.h"
#include "settings/program.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"

BOOL SSCHECKABORTPROC() {
    if (ShowAborted == 0 && SaverWindow != 0) {
        MSG message{};
        // ShowAborted is tested again before each message, because dispatching the last one may
        // have destroyed the window.
        while (ShowAborted == 0 && PeekMessage(&message, SaverWindow, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // The quit belongs to the main loop, which must still see it.
                PostQuitMessage(int(message.wParam));
                break;
            }
            if (IsDialogMessage(SaverWindow, &message))
                continue;
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
    }
    return ShowAborted == 0 ? 1 : 0;
}
