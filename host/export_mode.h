#pragma once

// The show without a display: the saver window as WinMain makes it, driven by
// a virtual clock that moves 50 ms from one tick to the next, and the screen
// written as each tick leaves it, one PNG per tick (the staging tick
// included): DIR/000000.png, DIR/000001.png ...

#include <string>

namespace host {

struct ExportOptions {
    std::string directory;
    // 0 x 0: the primary screen's size.
    int width = 0;
    int height = 0;
    int seconds = 30;
};

// The frames a run of that many seconds writes: 20 a second, and the one of
// the staging tick.
int ExportFrameCount(int seconds);

// Runs the show for the given seconds of virtual time and then closes the
// saver window as input would, so the resume position is stored as usual.
// 0 when every frame was written; 1 when the directory or a frame could not
// be written or a signal stopped the run (told on stderr).
int RunExport(const ExportOptions& options);

}  // namespace host
