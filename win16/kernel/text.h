#pragma once

// Text in code page 932. Every operation walks double-byte characters whole,
// so a trail byte that looks like "\", "," or a small letter is never taken
// for one.

#include <span>
#include <string_view>

#include "win16/kernel/types.h"

// True for the bytes that begin a double-byte character (0x81-0x9F, 0xE0-0xFC).
BOOL IsDBCSLeadByte(BYTE value);

int lstrlen(LPCSTR text);
// Both compare character by character; lstrcmpi folds the single-byte
// letters a-z only, as double-byte characters have no case here.
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);
// Copies at most size - 1 bytes and always terminates; a double-byte
// character that would not fit whole is left out.
LPSTR lstrcpyn(LPSTR destination, LPCSTR source, int size);
// Appends as much of source as fits whole into a buffer of size bytes.
LPSTR lstrcatn(LPSTR destination, LPCSTR source, int size);

// Upper-cases a-z in place and returns text; trail bytes stay as they are.
LPSTR AnsiUpper(LPSTR text);
LPSTR AnsiLower(LPSTR text);
// The next character, or the terminating NUL when current stands on it.
LPSTR AnsiNext(LPCSTR current);
// The character before current, never before start.
LPSTR AnsiPrev(LPCSTR start, LPCSTR current);

// strtok_r over characters: splits text at any single-byte character of
// delimiters, skipping empty tokens. Pass text on the first call and nullptr
// after; context keeps the position between calls.
LPSTR AnsiStrTok(LPSTR text, LPCSTR delimiters, LPSTR* context);
// The first or last occurrence of a single-byte character, or nullptr.
LPSTR AnsiStrChr(LPCSTR text, char wanted);
LPSTR AnsiStrRChr(LPCSTR text, char wanted);

// printf-style formatting into a buffer that is never overrun: the output is
// cut to buffer.size() - 1 bytes at a character boundary and terminated.
// Returns the number of bytes stored. A plain char array converts to the span.
int wsprintf(std::span<char> buffer, LPCSTR format, ...) __attribute__((format(printf, 2, 3)));

namespace win16 {

// Bytes in the character at text: 2 for a lead byte followed by a byte that
// can trail it, 1 for any other byte (a lone or broken lead stands alone),
// 0 at the end of the view.
std::size_t CharLength(std::string_view text);

// The longest prefix of text of at most limit bytes that ends on a character
// boundary.
std::size_t FitLength(std::string_view text, std::size_t limit);

// Copies text into destination, cut to fit with FitLength, terminated.
// Returns the number of bytes stored. An empty destination stores nothing.
std::size_t CopyFitted(std::span<char> destination, std::string_view text);

}  // namespace win16
