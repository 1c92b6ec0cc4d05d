#pragma once

// The "Windows directory" is the user's home directory: it is where the file
// dialogs start. Paths are code page 932 text.

#include "win16/kernel/types.h"

// Stores the directory, terminated, and returns its length. When the buffer
// is too small, returns the size needed (length + 1). 0 when the directory
// cannot be told or cannot be written in code page 932. Whenever the path is
// not stored, the buffer holds an empty string (unless size is 0), so a
// caller that ignores the result never shows a cut or stale path.
//
// The home directory is $HOME when that is an absolute path, else the one the
// user database gives; trailing slashes are dropped.
UINT GetWindowsDirectory(LPSTR buffer, UINT size);

// The process's current directory, with the same contract.
DWORD GetCurrentDirectory(DWORD size, LPSTR buffer);
// FALSE when path is not valid code page 932 or the directory cannot be
// entered; the current directory is then unchanged.
BOOL SetCurrentDirectory(LPCSTR path);
