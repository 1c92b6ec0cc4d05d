#pragma once

// The basic types of the Windows-3.1-style layer. Widths follow the 16-bit
// system the program was written for: handles, WORD, UINT and the window
// message parameters are 16-bit where the program stores them so.

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint16_t;
using BOOL = int;

using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;

// Every handle is a 16-bit number from a table of ours; 0 means none.
using HANDLE = WORD;
using HGLOBAL = HANDLE;
using HINSTANCE = HANDLE;
using HWND = HANDLE;
using HDC = HANDLE;
using HGDIOBJ = HANDLE;
using HBITMAP = HANDLE;
using HBRUSH = HANDLE;
using HPALETTE = HANDLE;
using HCURSOR = HANDLE;
using HICON = HANDLE;
using HMENU = HANDLE;

// Window procedure parameters and results.
using WPARAM = WORD;
using LPARAM = LONG;
using LRESULT = LONG;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
