#pragma once

// A window's system menu, as far as the program changes it: the commands it
// grays and disables. A disabled command is not carried out when it comes
// as WM_SYSCOMMAND to DefWindowProc (Alt+F4 and the frame's close button
// send SC_CLOSE).

#include "win16/user/user_types.h"

inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;

// revert FALSE: the window's own copy of the system menu, made on first
// call, to change. revert TRUE: the standard menu comes back (every command
// enabled) and the result is 0. 0 for a window that is not live.
HMENU GetSystemMenu(HWND window, BOOL revert);
// Sets the item with command id (MF_BYCOMMAND) to the MF_GRAYED and
// MF_DISABLED bits of flags; the item's state before, or -1 for a menu that
// is not live, an item the menu lacks, or MF_BYPOSITION.
int EnableMenuItem(HMENU menu, UINT id, UINT flags);

namespace win16::user {

// Whether command (its low four bits aside) may be carried out for window.
bool SystemCommandEnabled(HWND window, WPARAM command);

}  // namespace win16::user
