#pragma once

// The show without a display: the saver window as WinMain makes it, driven by
// a virtual clock that moves 50 ms from one tick to the next, and the screen
// written as each tick leaves it, one PNG per tick (the staging tick
// included): DIR/000000.png, DIR/000001.png ..., or as a YUV4MPEG2 stream
// on stdout. The frames are encoded on a thread per core.

#include <string>

namespace host {

// The directory that stands for a stream on stdout.
inline constexpr char kExportStream[] = "-";

struct ExportOptions {
    // kExportStream: the YUV4MPEG2 stream on stdout.
    std::string directory;
    // 0 x 0: the primary screen's size.
    int width = 0;
    int height = 0;
    int seconds = 30;
    // The threads that encode frames; 0: one per core. The frames are the
    // same bytes for any number.
    int threads = 0;
};

// The frames a run of that many seconds writes: 20 a second, and the one of
// the staging tick.
int ExportFrameCount(int seconds);

// Runs the show for the given seconds of virtual time and then closes the
// saver window as input would, so the resume position is stored as usual.
// 0 when every frame was written; 1 when the directory, a frame or the
// stream could not be written (a stream to a terminal is refused) or a
// signal stopped the run (told on stderr). Nothing but the stream goes to
// stdout.
int RunExport(const ExportOptions& options);

}  // namespace host
