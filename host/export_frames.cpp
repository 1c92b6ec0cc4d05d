#include "host/export_frames.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

#include "host/export_png.h"

namespace host {
namespace {

bool Encode(const Frame& frame, std::vector<std::uint8_t>& file) {
    return EncodePng(frame.bytes, frame.width, frame.height, frame.stride, file);
}

}  // namespace

PngFrames::PngFrames(std::string directory, int threads)
    : FrameOutput(threads), directory_(std::move(directory)) {}

std::string PngFrames::FramePath(int index) const {
    char name[16];
    std::snprintf(name, sizeof name, "%06d.png", index);
    return directory_ + "/" + name;
}

// The worker writes the scratch file beside the frame; the frame gets its
// name in order, so the directory never holds a frame before the ones ahead
// of it, nor a torn one.
void PngFrames::Write(std::shared_ptr<const Frame> frame, int index) {
    const std::string path = FramePath(index);
    const std::string scratch = path + ".part";
    pool_.Submit(
        [frame = std::move(frame), scratch] {
            thread_local std::vector<std::uint8_t> file;
            return Encode(*frame, file) && WriteWholeFile(scratch, file);
        },
        [this, path, scratch](bool worked) {
            if (worked && std::rename(scratch.c_str(), path.c_str()) == 0) {
                last_path_ = path;
                return;
            }
            std::remove(scratch.c_str());
            if (!failed_)
                std::fprintf(stderr, "mirtea: cannot write %s\n", path.c_str());
            failed_ = true;
        });
}

void PngFrames::Repeat(std::shared_ptr<const Frame> frame, int index) {
    const std::string path = FramePath(index);
    pool_.Submit([] { return true; },
                 [this, frame = std::move(frame), path](bool) {
                     if (failed_)
                         return;
                     // A frame from an earlier run under the same name would
                     // block the link.
                     std::remove(path.c_str());
                     if (link(last_path_.c_str(), path.c_str()) == 0)
                         return;
                     // Where links cannot be made the file is written again.
                     std::vector<std::uint8_t> file;
                     const std::string scratch = path + ".part";
                     if (Encode(*frame, file) && WriteWholeFile(scratch, file) &&
                         std::rename(scratch.c_str(), path.c_str()) == 0)
                         return;
                     std::remove(scratch.c_str());
                     std::fprintf(stderr, "mirtea: cannot write %s\n", path.c_str());
                     failed_ = true;
                 });
}

}  // namespace host
