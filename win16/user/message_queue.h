#pragma once

// The program's one message queue. Posted messages come first, in order;
// then WM_QUIT once PostQuitMessage was called; then WM_PAINT for a window
// with an update region; then WM_TIMER for a due timer. WM_PAINT and WM_TIMER
// are never queued: they are made up when asked for. While nothing matches,
// GetMessage lets the event source wait (event_source.h).

#include "win16/user/user_types.h"

// Appends a message for window (0: for the queue itself, as PostQuitMessage
// does); FALSE for a window that is not live.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_QUIT with exit_code in wParam comes once the posted messages are taken.
void PostQuitMessage(int exit_code);
// Calls the window's procedure at once; 0 for a window that is not live.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The next message for window (0: any) within [first, last] (both 0: any),
// waiting until there is one. FALSE for WM_QUIT, whose wParam holds the exit
// code; TRUE otherwise.
BOOL GetMessage(MSG* message, HWND window, UINT first, UINT last);
// As GetMessage without waiting; FALSE when nothing matches. PM_REMOVE
// takes the message; PM_NOREMOVE leaves it (a timer stays due).
BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT flags);
// WM_KEYDOWN / WM_SYSKEYDOWN of a key that types a character posts WM_CHAR /
// WM_SYSCHAR (one per byte of a double-byte character) to the same window,
// ahead of the messages already queued, so a key's WM_CHAR comes before its
// WM_KEYUP. TRUE when it posted.
BOOL TranslateMessage(const MSG* message);
// Calls the procedure of the message's window; WM_TIMER with a TIMERPROC in
// lParam calls that instead. 0 for no live window.
LRESULT DispatchMessage(const MSG* message);

// The time and cursor position (MAKELONG(x, y)) of the last message taken.
LONG GetMessageTime();
DWORD GetMessagePos();

// A number in 0xC000..0xFFFF, the same for the same name (case-insensitive);
// 0 for an empty or null name or when the table is full.
UINT RegisterWindowMessage(LPCSTR name);

// TRUE when message was a dialog's and has been handled. Dialogs plug their
// handling in through win16::user::SetDialogMessageHandler.
BOOL IsDialogMessage(HWND dialog, MSG* message);

namespace win16::user {

using DialogMessageHandler = BOOL (*)(HWND dialog, MSG* message);
// The handler IsDialogMessage calls; nullptr (the default) makes it FALSE.
void SetDialogMessageHandler(DialogMessageHandler handler);

// The modifiers held with a key, as KeyModifiersOf gives them.
inline constexpr BYTE kShiftHeld = 0x01;
inline constexpr BYTE kControlHeld = 0x02;
inline constexpr BYTE kAltHeld = 0x04;

// For the event source: posts a keyboard message from the screen with the
// character the key typed (code page 932, one or two bytes; none for a key
// that types nothing), which TranslateMessage then uses rather than guessing
// from the key code, and the modifiers held with it. Should window go before
// the message is taken, it goes to the window that has the focus then (or
// the active one; with neither it is dropped).
BOOL PostKeyMessage(HWND window, UINT message, WPARAM key, LPARAM lParam, const char* character,
                    BYTE modifiers = 0);
// The modifiers the event source posted with a keyboard message, when it is
// the one taken last; for any other, those the key state holds.
BYTE KeyModifiersOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// For the event source: a mouse message from the screen. Taking it sends
// WM_SETCURSOR first, as Windows does for input (and not for a program's own
// PostMessage).
BOOL PostMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Safe in a signal handler: asks for PostQuitMessage(exit_code) at the next
// look at the queue, and wakes the event source.
void PostQuitMessageFromSignal(int exit_code);

// Empties the queue and forgets a pending WM_QUIT, for tests.
void ResetMessageQueue();

}  // namespace win16::user
