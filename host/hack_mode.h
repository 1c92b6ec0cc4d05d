#pragma once

namespace host {

// Draws the show into the X window window_id, another program's, until
// SIGTERM; returns the exit code.
int RunHack(int& argc, char** argv, unsigned long window_id);

}  // namespace host
