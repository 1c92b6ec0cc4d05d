#pragma once

// F1 inside any of the program's dialogs asks for help: one message-filter
// hook for the whole program turns the key into HelpMessage, posted to the
// dialog, which answers it as its help button.

#include "win16/user/user_types.h"

// RegisterWindowMessage(ProductName); 0 when the registration failed, and
// then there is no hook and F1 asks for nothing.
extern UINT HelpMessage;
// The hook's procedure instance, while it is installed.
extern HOOKPROC FilterHookInstance;
// The hook that was in front before ours, for DefHookProc.
extern HOOKPROC PreviousFilterHook;

LRESULT HELPMESSAGEFILTERHOOKFUNCTION(int code, WPARAM wParam, LPARAM lParam);
