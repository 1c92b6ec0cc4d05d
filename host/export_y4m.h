#pragma once

// The export's frames as one YUV4MPEG2 stream, for a video encoder to read
// from a pipe: the header "YUV4MPEG2 W{w} H{h} F20:1 Ip A1:1 C420jpeg", then
// per frame "FRAME\n" and the Y, Cb and Cr planes. Colours are BT.601 at
// limited range (Y 16-235, Cb and Cr 16-240), which readers of a stream that
// names no range take it to be; chroma is the mean of each 2x2 block, sited
// at its centre, the last column or row repeated on an odd size.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/frame_output.h"

namespace host {

std::string Y4mHeader(int width, int height);

// The bytes of one frame: "FRAME\n" and its planes.
std::size_t Y4mFrameBytes(int width, int height);

// One frame of Xrgb32 rows, stride bytes apart, into out (replacing what it
// held).
void EncodeY4mFrame(std::span<const std::uint8_t> pixels, int width, int height, std::size_t stride,
                    std::vector<std::uint8_t>& out);

// Writes the stream to a file descriptor it does not own.
class Y4mStream : public FrameOutput {
public:
    Y4mStream(int fd, int threads);

private:
    void Write(std::shared_ptr<const Frame> frame, int index) override;
    void Repeat(std::shared_ptr<const Frame> frame, int index) override;
    bool Put(std::span<const std::uint8_t> bytes);
    // Tells the failure once and stops the run.
    void Fail();

    int fd_;
    bool header_written_ = false;
    int width_ = 0;
    int height_ = 0;
    // The frame written last, to write again for an equal one.
    std::vector<std::uint8_t> last_;
};

}  // namespace host
