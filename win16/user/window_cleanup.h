#pragma once

// What each part of the window layer lets go of when a window ends. Called by
// DestroyWindow after WM_NCDESTROY.

#include "win16/kernel/types.h"

namespace win16::user {

void DropQueuedMessages(HWND window);
void KillWindowTimers(HWND window);
void ForgetWindowInput(HWND window);
void ForgetScrollPositions(HWND window);
void ForgetCapture(HWND window);
void ForgetSystemMenu(HWND window);

}  // namespace win16::user
