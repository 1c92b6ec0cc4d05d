#pragma once

// The procedures of the predefined control classes, one file each.

#include "win16/user/user_types.h"

namespace win16::user::controls {

LRESULT ButtonWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win16::user::controls
