#pragma once

// Whether a file is a wave the show can play.

#include <string>

namespace mirtea_list {

// Empty when the file at fs_path opens as a wave of a shape the show plays;
// otherwise why not. No sound device is needed: the file is only read.
std::string WaveRefusal(const std::string& fs_path);

}  // namespace mirtea_list
