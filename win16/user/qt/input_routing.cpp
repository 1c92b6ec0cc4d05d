/*
 * Passes mouse messages through RouteMouseMessage and writes the window and point it answers with
 * back into the message.
 */
#include "win16/user/qt/input_routing.h"

#include "win16/user/capture.h"
#include "win16/user/messages.h"

namespace win16::user::qt {

void RouteToChild(InputMessage& message) {
    if (message.message < WM_MOUSEFIRST || message.message > WM_MOUSELAST)
        return;
    const DWORD point = static_cast<DWORD>(message.lparam);
    // The cast to short keeps the sign: a low word of 0xFFFF is -1, a point left of the client
    // area.
    const RoutedMouse routed = RouteMouseMessage(message.window, static_cast<short>(LOWORD(point)),
                                                 static_cast<short>(HIWORD(point)));
    message.window = routed.window;
    message.lparam = routed.lparam;
}

}  // namespace win16::user::qt
