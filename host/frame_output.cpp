#include "host/frame_output.h"

#include <cstdio>
#include <cstring>

namespace host {
namespace {

// Enough to keep every thread busy while the show makes the next frames, and
// few enough that the copies in flight stay a small multiple of the screen.
int MostPending(int threads) {
    return 2 * threads;
}

bool SameFrame(const Frame& frame, const win16::gdi::Surface& screen) {
    const auto bytes = screen.Bytes();
    return frame.width == screen.Width() && frame.height == screen.Height() &&
           frame.bytes.size() == bytes.size() &&
           std::memcmp(frame.bytes.data(), bytes.data(), bytes.size()) == 0;
}

}  // namespace

FrameOutput::FrameOutput(int threads) : pool_(threads, MostPending(threads)) {}

bool FrameOutput::Take(const win16::gdi::Surface& screen) {
    if (failed_)
        return false;
    if (screen.Format() != win16::gdi::PixelFormat::Xrgb32) {
        std::fputs("mirtea: the screen is not in colour\n", stderr);
        failed_ = true;
        return false;
    }
    const int index = taken_++;
    if (last_ != nullptr && SameFrame(*last_, screen)) {
        Repeat(last_, index);
    } else {
        std::shared_ptr<Frame> frame = SpareFrame();
        frame->bytes.assign(screen.Bytes().begin(), screen.Bytes().end());
        frame->width = screen.Width();
        frame->height = screen.Height();
        frame->stride = std::size_t(screen.WidthBytes());
        last_ = frame;
        Write(std::move(frame), index);
    }
    return !failed_;
}

// The frames in flight hold their copies; one no task holds any more is
// reused, so the show's thread does not fault in a fresh screen's worth of
// memory every tick. Every owner lives on this thread, so the count is
// exact.
std::shared_ptr<Frame> FrameOutput::SpareFrame() {
    for (const std::shared_ptr<Frame>& frame : frames_) {
        if (frame.use_count() == 1)
            return frame;
    }
    frames_.push_back(std::make_shared<Frame>());
    return frames_.back();
}

bool FrameOutput::Finish() {
    pool_.Drain();
    return !failed_;
}

}  // namespace host
