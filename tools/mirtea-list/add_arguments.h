#pragma once

// The command line of `add`.

#include <string>
#include <vector>

#include "settings/effect_table.h"

namespace mirtea_list {

// The pictures to add and how.
struct AddRequest {
    bool recursive = false;
    bool random = false;  // an effect drawn per picture
    Effect effect = 0;
    std::vector<std::string> paths;
};

// [-r] EFFECT PATH..., with -r anywhere before "--"; false for anything
// else. EFFECT is an effect's name or number, or the random choice by any
// of its names: the dialog's "(おまかせモード)", the bare word, "random" or 13.
bool ParseAdd(int argc, char** argv, AddRequest& request);

}  // namespace mirtea_list
