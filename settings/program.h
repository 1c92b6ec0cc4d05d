#pragma once

// Program-wide values that start-up sets and every subsystem reads.

#include "win16/kernel/types.h"

// The instance handle given to the entry point, kept for the whole run.
extern HINSTANCE ProgramInstance;
// String 1007, the product name; also the name of the settings section.
extern char ProductName[40];
// The full-screen saver window while the show runs; 0 in configuration mode
// and before the window exists. The host sets it, the show reads it.
extern HWND SaverWindow;
// RegisterWindowMessage(ProductName), which every dialog that shows help
// answers as its help button; 0 when the registration failed.
extern UINT HelpMessage;
