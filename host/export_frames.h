#pragma once

// The export's frames as PNG files in a directory: DIR/000000.png,
// DIR/000001.png ... A frame equal to the one before is a hard link to the
// file of that one: a picture's hold is hundreds of equal frames.

#include <string>

#include "host/frame_output.h"

namespace host {

class PngFrames : public FrameOutput {
public:
    PngFrames(std::string directory, int threads);

    // The file of the frame numbered index.
    std::string FramePath(int index) const;

private:
    void Write(std::shared_ptr<const Frame> frame, int index) override;
    void Repeat(std::shared_ptr<const Frame> frame, int index) override;

    // The file of the last new frame written.
    std::string last_path_;
    std::string directory_;
};

}  // namespace host
