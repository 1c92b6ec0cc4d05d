#pragma once

// The program's entry point, as the system starts a saver: one command line
// that chooses the mode.

#include "win16/kernel/types.h"

// Sets up what both modes share (the product name, the help message and its
// F1 hook), runs the saver or the configuration and tears down; the exit
// code. The show command is not used.
int WinMain(HINSTANCE instance, HINSTANCE previous_instance, LPSTR command_line, int show_command);
