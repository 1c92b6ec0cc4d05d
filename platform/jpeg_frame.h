#pragma once

// What a JPEG's frame header says about the memory its decoding takes, read
// before any decoder sees the file.

#include <QIODevice>
#include <cstdint>
#include <optional>

namespace platform {

struct JpegFrame {
    int width = 0;
    int height = 0;
    int components = 0;
    // Progressive, or a first scan that leaves out a component: the decoder
    // then holds every coefficient of the picture until the last scan.
    bool buffers_whole_picture = false;
    // The bytes of those coefficients (64 of 2 bytes per 8 x 8 block of each
    // component, the blocks padded to whole MCUs); 0 when nothing is buffered.
    std::int64_t coefficient_bytes = 0;
};

// The frame of the JPEG open on device, found by walking its segments up to
// the first scan; nullopt when the stream ends or breaks before then. The
// device is left where it was.
std::optional<JpegFrame> ReadJpegFrame(QIODevice& device);

}  // namespace platform
