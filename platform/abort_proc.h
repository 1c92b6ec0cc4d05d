#pragma once

// The program's abort check, which the library calls while a long decode
// keeps the caller waiting. The saver exports it for the library; a program
// that hands none gets every decode on its own thread, from start to end.

#include "win16/kernel/types.h"

// Handles the saver window's waiting messages; non-zero while the show may
// go on, 0 once the window has gone.
using ABORTPROC = BOOL (*)();

// proc is called from now on; 0 stops the calls.
void PxSetAbortProc(ABORTPROC proc);

// Waits up to milliseconds for the decodes a closed show dropped to end;
// TRUE once none runs. Such a decode may be inside Qt's readers, so the
// window layer is not taken down under it.
BOOL PxDroppedDecodesEnded(DWORD milliseconds);
