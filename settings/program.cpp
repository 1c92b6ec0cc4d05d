/*
 * Defines the program-wide values, zero or empty until they are set.
 */
#include "settings/program.h"

HINSTANCE ProgramInstance = 0;
char ProductName[40] = "";
HWND SaverWindow = 0;
UINT HelpMessage = 0;
