#pragma once

// Scroll ranges and positions. Every window keeps three: its horizontal and
// vertical bars and, for a control that is a scroll bar of its own kind (the
// companion's slider), SB_CTL. A bar never set has the range 0..0 at 0.

#include "win16/user/dialog_messages.h"
#include "win16/user/user_types.h"

// The bars.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;

// WM_HSCROLL / WM_VSCROLL codes (wParam). lParam is MAKELONG(position,
// control): the position counts for the two thumb codes only.
inline constexpr WPARAM SB_LINEUP = 0;
inline constexpr WPARAM SB_LINELEFT = 0;
inline constexpr WPARAM SB_LINEDOWN = 1;
inline constexpr WPARAM SB_LINERIGHT = 1;
inline constexpr WPARAM SB_PAGEUP = 2;
inline constexpr WPARAM SB_PAGELEFT = 2;
inline constexpr WPARAM SB_PAGEDOWN = 3;
inline constexpr WPARAM SB_PAGERIGHT = 3;
inline constexpr WPARAM SB_THUMBPOSITION = 4;
inline constexpr WPARAM SB_THUMBTRACK = 5;
inline constexpr WPARAM SB_TOP = 6;
inline constexpr WPARAM SB_LEFT = 6;
inline constexpr WPARAM SB_BOTTOM = 7;
inline constexpr WPARAM SB_RIGHT = 7;
inline constexpr WPARAM SB_ENDSCROLL = 8;

// Sets the bar's range and moves its position into it. With redraw, a
// control (SB_CTL) is invalidated so it paints the change. FALSE, nothing
// changed, for no live window, an unknown bar, minimum above maximum or a
// range wider than 32767.
BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
// FALSE, both set to 0, for no live window or an unknown bar.
BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum);
// Moves the position, clamped to the range, and returns the one before; 0,
// nothing changed, for no live window or an unknown bar. redraw as above,
// only when the position changed.
int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
// 0 for no live window or an unknown bar.
int GetScrollPos(HWND window, int bar);
