#pragma once

// The full-screen saver window's own work: it starts the show once the
// window exists, feeds the timer to the sequencer, keeps the screen right on
// repaints and palette changes, plays the sound, hands the screen to the
// fallback display when the show cannot go on, and on destruction frees the
// show and stores where the next one resumes.

#include <cstdint>

#include "win16/user/messages.h"
#include "win16/user/user_types.h"

// Posted by the window to itself when it is made: the show starts once the
// window exists and is on the screen.
inline constexpr UINT ShowStartMessage = WM_USER + 100;
// Reads the next list entry ahead, from any sender.
inline constexpr UINT ShowNextMessage = WM_USER + 102;
// The show's timer and its period.
inline constexpr UINT ShowTimerId = 1;
inline constexpr UINT ShowTickMilliseconds = 50;

// SetTimer's result; non-zero while the show's timer runs.
extern UINT ShowTimer;
// The fallback display has replaced the show, for the rest of the window's
// life.
extern std::int16_t FallbackActive;
// PxVolumeSet's token for the show's sound; 0 when none.
extern WORD ShowVolumeToken;
// Set when the saver window is destroyed; SSCHECKABORTPROC reports it.
extern std::int16_t ShowAborted;

// Where SCREENSAVERPROC passes every message it does not end itself, and the
// ones it handles after its own work. The host puts its input handling here
// before it makes the window; DefWindowProc until then.
extern WNDPROC SaverBaseHandler;

// The window procedure of the saver window's class.
LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Reads the list's size and resume position, resets the engine for the
// screen and reads entries until one can be staged, at most once per entry.
// 0, or the code of the last read that failed (1008 or 1010).
int StartShow(HWND window);
// Frees the surfaces, the palette and any picture read ahead, ends the
// companion library's show and stores the resume position.
void EndShow();
// Fills the window with the background colour and puts the last composed
// frame back on top.
void EraseToBackground(HWND window);

// For the companion library while it works for the show: handles the saver
// window's waiting messages and returns 1 while the show may go on, 0 once
// the window has been destroyed.
BOOL SSCHECKABORTPROC();
