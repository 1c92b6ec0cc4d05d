#pragma once

// The saver window's input handling: a key, any button or turn of the wheel,
// or a movement of more than three pixels asks whether the saver may close
// and, when it may, closes it. It also hides the cursor, keeps the input
// method off, keeps the window active and refuses the system commands that
// would close it or start another saver.

#include <cstdint>

#include "win16/user/user_types.h"

struct SaverInputState {
    // MoveReference holds the position of the first movement.
    std::int16_t MoveReferenceSet = 0;
    // Screen position movements are measured from, signed 16-bit.
    std::int16_t MoveReferenceX = 0;
    std::int16_t MoveReferenceY = 0;
    // The unlock check runs, or it allowed the close and WM_CLOSE is posted.
    std::int16_t CloseInProgress = 0;
    // WINNLSEnableIME's answer at creation: non-zero when the input method
    // was on and must be switched on again at the end.
    std::int16_t SaverImeState = 0;
};

// All 0 at program start.
extern SaverInputState SaverInput;

LRESULT SaverBaseProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the unlock check once for the input message and posts WM_CLOSE when
// it allows; input while a check runs, or after the close is decided, gives
// 0 at once.
LRESULT AttemptClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
