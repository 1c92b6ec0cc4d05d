/*
 * Converts settings text for printing and words the messages for stderr. Names of effects go
 * through the same conversion as other text, so one that cannot be converted prints as the note,
 * not as raw bytes.
 */
#include "tools/mirtea-list/terminal_text.h"

#include <cstdio>

#include "win16/kernel/cp932.h"

namespace mirtea_list {

std::string Utf8(const char* cp932) {
    std::string out;
    if (!win16::Cp932ToUtf8(cp932, out))
        return "(not code page 932)";
    return out;
}

std::string EffectName(Effect effect) {
    char name[EffectNameSize];
    LoadEffectName(effect, name, sizeof name);
    return Utf8(name);
}

void ReportWriteFailure() {
    std::fprintf(stderr, "mirtea-list: the settings file was not changed: %s\n",
                 win16::ProfileErrorText(win16::LastProfileError()));
}

// An empty path prints as "(empty)".
void SaySkipped(const std::string& fs_path, const std::string& why) {
    std::fprintf(stderr, "mirtea-list: %s: skipped: %s\n",
                 fs_path.empty() ? "(empty)" : fs_path.c_str(), why.c_str());
}

}  // namespace mirtea_list
