#pragma once

// Whether a file can go into the picture list: the show must read it as a
// picture, and its entry must lead back to it.

#include <string>

#include "settings/effect_table.h"

namespace mirtea_list {

// The stored form of the file at an absolute file-system path, for an entry
// of effect (0..12); empty, with why set, when the show would not take it.
std::string CheckPicture(const std::string& fs_path, Effect effect, std::string& why);

}  // namespace mirtea_list
