#pragma once

// Windows: making and ending them, their procedures and their fields.

#include "win16/user/user_types.h"

// Makes a window of a registered class and sends it WM_CREATE with lParam the
// far address of a CREATESTRUCT (valid during that message). 0 for an unknown
// class, a dead parent, no handle left, or when WM_CREATE returns -1 (the
// window is then destroyed as by DestroyWindow). WS_VISIBLE windows start
// shown and invalid. Child positions are relative to the parent's client
// area; windows have no frame, so the window and client areas coincide.
HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* param);
HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param);
// Ends windows it owns first, then sends WM_DESTROY, ends its children the
// same way, sends WM_NCDESTROY, and drops the window's timers and queued
// messages. Focus and activation on it are cleared. FALSE for no live window.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls procedure for the window; 0 when procedure is null.
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// GWW_HINSTANCE, GWW_HWNDPARENT, GWW_ID or an offset into the extra bytes;
// 0 for no live window or an offset out of range.
WORD GetWindowWord(HWND window, int index);
WORD SetWindowWord(HWND window, int index, WORD value);
// GWL_WNDPROC (a far procedure address, see far_pointer.h), GWL_STYLE,
// GWL_EXSTYLE or an offset into the extra bytes.
LONG GetWindowLong(HWND window, int index);
// Returns the previous value; for GWL_WNDPROC a value naming no procedure is
// refused (0, nothing changed).
LONG SetWindowLong(HWND window, int index, LONG value);
// SetWindowLong(GWL_WNDPROC) with the procedure itself; the previous one, or
// nullptr when window is not live or procedure is null.
WNDPROC SubclassWindow(HWND window, WNDPROC procedure);

HWND GetParent(HWND window);
// Shows or hides the window (SW_HIDE hides, every other command shows);
// TRUE when it was visible before.
BOOL ShowWindow(HWND window, int command);
// Visible: WS_VISIBLE on the window and all its parents.
BOOL IsWindowVisible(HWND window);
// Sets or clears WS_DISABLED, sending WM_ENABLE; TRUE when it was disabled.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
// The window's area in screen coordinates.
BOOL GetWindowRect(HWND window, RECT* rect);
// The visible window at a screen point, the deepest child of it there; 0
// where none of ours is. Topmost windows lie above the others, and among
// equals the newer above the older.
HWND WindowFromPoint(POINT point);

// These send WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH; DefWindowProc keeps
// the text (code page 932) in the window.
BOOL SetWindowText(HWND window, LPCSTR text);
int GetWindowText(HWND window, LPSTR buffer, int size);
int GetWindowTextLength(HWND window);
