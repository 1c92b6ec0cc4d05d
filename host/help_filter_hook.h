#pragma once

// F1 inside any of the program's dialogs asks for help: one message-filter
// hook for the whole program turns the key into HelpMessage, posted to the
// dialog, which answers it as its help button.

#include "settings/program.h"
#include "win16/user/user_types.h"

// HelpMessage (settings/program.h) is 0 when its registration failed, and
// then there is no hook and F1 asks for nothing.
// The hook's procedure instance, while it is installed.
extern HOOKPROC FilterHookInstance;
// The hook that was in front before ours, for DefHookProc.
extern HOOKPROC PreviousFilterHook;

LRESULT HELPMESSAGEFILTERHOOKFUNCTION(int code, WPARAM wParam, LPARAM lParam);
