#pragma once

#include "win16/kernel/types.h"

// The full path of file name in the current directory, which the file
// dialogs keep on the directory they show, in buffer; false, with buffer
// empty, when it does not fit.
bool CurrentDirectoryPath(LPCSTR name, char (&buffer)[256]);
