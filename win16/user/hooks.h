#pragma once

// The message-filter hook, which modal loops call through CallMsgFilter. The
// hook procedure gets the loop's code, wParam 0 and lParam the far address of
// the MSG (far_pointer.h); a non-zero result means it took the message.

#include "win16/user/user_types.h"

// Installs procedure in front of the chain and returns the hook that was in
// front before (nullptr for none), to be kept for DefHookProc. Only
// WH_MSGFILTER; nullptr and nothing installed for any other kind.
HOOKPROC SetWindowsHook(int kind, HOOKPROC procedure);
// Takes procedure out of the chain; FALSE when it is not in it.
BOOL UnhookWindowsHook(int kind, HOOKPROC procedure);
// Called by a hook procedure to pass the message on: calls the hook after the
// one that is running (*next when called outside a hook), 0 at the end of the
// chain. *next is updated to that hook.
LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, HOOKPROC* next);
// Runs the chain for message with code; TRUE when a hook took it.
BOOL CallMsgFilter(MSG* message, int code);
