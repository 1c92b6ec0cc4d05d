#pragma once

// Window classes. Names compare case-insensitively (single-byte letters) and
// share the numbers of RegisterWindowMessage's table, as on Windows.

#include "win16/user/user_types.h"

// The class's number, or 0 when the name is taken, the class has no name or
// no procedure, or its extra byte counts are negative or above 1024.
ATOM RegisterClass(const WNDCLASS* window_class);
// FALSE when no such class exists or windows of it are still alive.
BOOL UnregisterClass(LPCSTR class_name, HINSTANCE instance);
// Copies the class's name (cut to size - 1 bytes) and returns its length;
// 0 for no live window.
int GetClassName(HWND window, LPSTR buffer, int size);

namespace win16::user {

// The registered class, else nullptr. The pointer stays valid until the class
// is unregistered.
const WNDCLASS* FindWindowClass(LPCSTR class_name);
const WNDCLASS* WindowClassOf(ATOM atom);
// For SetClassWord: the same fields, to change.
WNDCLASS* ChangeableWindowClassOf(ATOM atom);

}  // namespace win16::user
