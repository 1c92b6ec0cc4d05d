/*
 * Names the key codes that keyboard messages carry, as constants of the type of wParam. The
 * numbers are fixed by the Windows interface that programs are written against, so none can be
 * renumbered. The range from 0x30 to 0x5A has no names here, since digits and letters there are
 * written as characters.
 */
#pragma once

// Virtual key codes (WM_KEYDOWN's wParam). Letters and digits are their
// upper-case ASCII codes, 'A'..'Z' and '0'..'9'.

#include "win16/kernel/types.h"

// Mouse buttons share the number space with the keys; 0x03 between them is VK_CANCEL and not a
// button.
inline constexpr WPARAM VK_LBUTTON = 0x01;
inline constexpr WPARAM VK_RBUTTON = 0x02;
inline constexpr WPARAM VK_CANCEL = 0x03;
inline constexpr WPARAM VK_MBUTTON = 0x04;
inline constexpr WPARAM VK_BACK = 0x08;
inline constexpr WPARAM VK_TAB = 0x09;
inline constexpr WPARAM VK_CLEAR = 0x0C;
inline constexpr WPARAM VK_RETURN = 0x0D;
inline constexpr WPARAM VK_SHIFT = 0x10;
inline constexpr WPARAM VK_CONTROL = 0x11;
// The Alt key.
inline constexpr WPARAM VK_MENU = 0x12;
inline constexpr WPARAM VK_PAUSE = 0x13;
inline constexpr WPARAM VK_CAPITAL = 0x14;
inline constexpr WPARAM VK_KANA = 0x15;
inline constexpr WPARAM VK_KANJI = 0x19;
inline constexpr WPARAM VK_ESCAPE = 0x1B;
inline constexpr WPARAM VK_CONVERT = 0x1C;
inline constexpr WPARAM VK_NONCONVERT = 0x1D;
inline constexpr WPARAM VK_SPACE = 0x20;
// Page Up, with VK_NEXT as Page Down.
inline constexpr WPARAM VK_PRIOR = 0x21;
inline constexpr WPARAM VK_NEXT = 0x22;
inline constexpr WPARAM VK_END = 0x23;
inline constexpr WPARAM VK_HOME = 0x24;
inline constexpr WPARAM VK_LEFT = 0x25;
inline constexpr WPARAM VK_UP = 0x26;
inline constexpr WPARAM VK_RIGHT = 0x27;
inline constexpr WPARAM VK_DOWN = 0x28;
inline constexpr WPARAM VK_SELECT = 0x29;
inline constexpr WPARAM VK_PRINT = 0x2A;
inline constexpr WPARAM VK_EXECUTE = 0x2B;
inline constexpr WPARAM VK_SNAPSHOT = 0x2C;
inline constexpr WPARAM VK_INSERT = 0x2D;
inline constexpr WPARAM VK_DELETE = 0x2E;
inline constexpr WPARAM VK_HELP = 0x2F;
// The keypad digits run without a gap, so digit n is VK_NUMPAD0 + n: 5 is 0x65. They differ from
// the codes of the main row, where '5' is 0x35.
inline constexpr WPARAM VK_NUMPAD0 = 0x60;
inline constexpr WPARAM VK_NUMPAD9 = 0x69;
inline constexpr WPARAM VK_MULTIPLY = 0x6A;
inline constexpr WPARAM VK_ADD = 0x6B;
inline constexpr WPARAM VK_SEPARATOR = 0x6C;
inline constexpr WPARAM VK_SUBTRACT = 0x6D;
inline constexpr WPARAM VK_DECIMAL = 0x6E;
inline constexpr WPARAM VK_DIVIDE = 0x6F;
// The function keys run without a gap too: Fn is VK_F1 + n - 1, so F10 is 0x79.
inline constexpr WPARAM VK_F1 = 0x70;
inline constexpr WPARAM VK_F2 = 0x71;
inline constexpr WPARAM VK_F3 = 0x72;
inline constexpr WPARAM VK_F4 = 0x73;
inline constexpr WPARAM VK_F5 = 0x74;
inline constexpr WPARAM VK_F6 = 0x75;
inline constexpr WPARAM VK_F7 = 0x76;
inline constexpr WPARAM VK_F8 = 0x77;
inline constexpr WPARAM VK_F9 = 0x78;
inline constexpr WPARAM VK_F10 = 0x79;
inline constexpr WPARAM VK_F11 = 0x7A;
inline constexpr WPARAM VK_F12 = 0x7B;
inline constexpr WPARAM VK_NUMLOCK = 0x90;
inline constexpr WPARAM VK_SCROLL = 0x91;
