#pragma once

// Text between the terminal (UTF-8) and the settings (code page 932).

#include <string>

#include "settings/effect_table.h"
#include "win16/kernel/profile.h"

namespace mirtea_list {

// The UTF-8 form of a code page 932 text, or a note that it has none.
std::string Utf8(const char* cp932);
std::string EffectName(Effect effect);

// Says on stderr why the settings file was not written.
void ReportWriteFailure();

// Says on stderr that the file at a file-system path is left out, and why.
void SaySkipped(const std::string& fs_path, const std::string& why);

}  // namespace mirtea_list
