#pragma once

// The "Windows directory" is the user's home directory: it is where the file
// dialogs start. Paths are code page 932 text.

#include "win16/kernel/types.h"

// Stores the directory and returns its length; when the buffer is too small,
// stores nothing and returns the size needed (length + 1). 0 when the
// directory cannot be told or cannot be written in code page 932.
UINT GetWindowsDirectory(LPSTR buffer, UINT size);

// The process's current directory, with the same contract.
DWORD GetCurrentDirectory(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectory(LPCSTR path);
