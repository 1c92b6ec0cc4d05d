#pragma once

// The password scramble. A password is stored scrambled, never as typed: a
// text of at most 20 bytes in code page 932, scrambled in place. Every byte
// the scramble writes is one a profile value holds safely, so the stored
// form has no control bytes, no "=" and no brackets.

#include "win16/kernel/types.h"

// The byte the first index of each pass is mixed with, unless the settings
// file names another under ScrambleConstantKey in the password's section.
inline constexpr char ScrambleConstant = 'p';
inline constexpr char ScrambleConstantKey[] = "ScrambleConstant";

// The byte in use: the settings file's when it is one printable character
// the scramble may write, ScrambleConstant otherwise. A password stored
// with one value is recognised only with the same value.
char ScrambleKey();

// Sets byte to byte XOR the low 8 bits of value and returns 1 when the
// result is a byte the scramble may write; otherwise leaves byte as it was
// and returns 0.
int GuardedXor(BYTE& byte, int value);

// Scrambles text in place, keeping its length: a forward pass, then for two
// bytes or more a backward pass, each mixing a byte with the length, its
// index and the neighbour just scrambled. A null text is left alone.
void ScrambleBytes(LPSTR text);

// Scrambles a password as typed: letters a-z count as A-Z, so the password
// is case-insensitive; double-byte characters are taken as they are.
void ScramblePassword(LPSTR text);
