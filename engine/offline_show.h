#pragma once

// The show without a display: a window of its own whose client area is the
// screen, and a virtual clock that moves 50 ms with every tick, so frames can
// be rendered, looked at and timed anywhere.

#include <memory>

#include "win16/gdi/gdi_types.h"
#include "win16/gdi/surface.h"
#include "win16/kernel/tick_count.h"

class OfflineShow {
public:
    static constexpr DWORD kTickMilliseconds = 50;

    // A screen of width x height with the engine reset as a show's start
    // leaves it, before the first entry is read.
    OfflineShow(int width, int height);
    ~OfflineShow();
    OfflineShow(const OfflineShow&) = delete;
    OfflineShow& operator=(const OfflineShow&) = delete;

    // False when the window could not be made.
    bool Ready() const { return window_ != 0; }
    HWND Window() const { return window_; }
    // Moves the clock on by one tick and runs the sequencer; its result.
    int Tick();
    // What the screen shows now.
    const win16::gdi::Surface& Screen() const;
    win16::ManualClock& Clock() { return clock_; }

private:
    win16::ManualClock clock_;
    HWND window_ = 0;
};
