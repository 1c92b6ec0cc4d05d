// The companion's help: the program's page for a context, from the help file
// the program registers at start, in a help window of its own (the same kind
// that WinHelp shows).

#include "platform/companion.h"
#include "win16/winhelp/winhelp.h"

// A context without a page shows nothing and leaves a help window already
// open as it is.
void PxHelp(HWND window, WORD /*reserved*/, WORD context) {
    WinHelp(window, kCompanionHelpFile, HELP_CONTEXT, context);
}
