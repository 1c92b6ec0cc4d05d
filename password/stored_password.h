#pragma once

// The stored password: its scrambled form under パスワード in the password
// section of the settings file, empty when none is set.

#include "win16/kernel/types.h"

// Every password text, typed or stored, fits this buffer: 20 bytes and NUL.
inline constexpr int kPasswordBufferSize = 21;
// What an edit field takes, in bytes.
inline constexpr int kPasswordLimit = 20;

// Reads the stored value anew from the file into buffer.
void ReadStoredPassword(char (&buffer)[kPasswordBufferSize]);

// Stores scrambled, the password's stored form. FALSE when the file cannot be
// written or the value would not read back the same, and then the value
// stored before is kept.
BOOL WriteStoredPassword(LPCSTR scrambled);
