#pragma once

// Where the export's frames go, one per tick, in order. The show's thread
// hands each screen over as a copy and goes on with the next tick; the
// copies are encoded on a pool of threads and written oldest first. A screen
// equal to the one before is not encoded again.

#include <cstdint>
#include <memory>
#include <vector>

#include "host/ordered_pool.h"
#include "win16/gdi/surface.h"

namespace host {

// A screen as a tick left it: Xrgb32 rows, stride bytes apart.
struct Frame {
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0;
    std::size_t stride = 0;
};

class FrameOutput {
public:
    explicit FrameOutput(int threads);
    virtual ~FrameOutput() = default;
    FrameOutput(const FrameOutput&) = delete;
    FrameOutput& operator=(const FrameOutput&) = delete;

    // Takes the screen as the tick left it; false once a frame could not be
    // written (told on stderr), when the run should stop.
    bool Take(const win16::gdi::Surface& screen);
    // Writes every frame still in flight; false when one could not be
    // written.
    bool Finish();

protected:
    // The frame numbered index is new content: encode it with Submit and
    // write it in its finish.
    virtual void Write(std::shared_ptr<const Frame> frame, int index) = 0;
    // The frame numbered index is the same as the one before it, which was
    // frame.
    virtual void Repeat(std::shared_ptr<const Frame> frame, int index) = 0;

    OrderedPool pool_;
    // Set by a finish that could not write its frame.
    bool failed_ = false;

private:
    std::shared_ptr<Frame> SpareFrame();

    std::vector<std::shared_ptr<Frame>> frames_;
    std::shared_ptr<const Frame> last_;
    int taken_ = 0;
};

}  // namespace host
