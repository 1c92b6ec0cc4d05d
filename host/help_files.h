#pragma once

// Hands the program's help pages to WinHelp, as the string table is handed to
// the kernel: the companion's help (the dialogs' contexts) and "control.hlp"
// (the password's). Once, at start.

namespace host {

void RegisterHelpFiles();

}  // namespace host
