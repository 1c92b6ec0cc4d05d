/*
 * Sorts the words after `add` into a request in one pass from left to right. The first word that
 * is no option is the effect, and later ones are paths. The random choice is tested before the
 * effect parser, so a match leaves request.effect as it was. On false the request may be partly
 * filled.
 */
#include "tools/mirtea-list/add_arguments.h"

#include "tools/common/effect_argument.h"
#include "win16/kernel/cp932.h"

namespace mirtea_list {

namespace {

bool IsRandomChoice(const std::string& text) {
    char name[EffectNameSize];
    LoadEffectName(EffectRandom, name, sizeof name);
    std::string cp932;
    if (!win16::Utf8ToCp932(text, cp932))
        return false;
    const std::string full = name;
    // Drops one outer pair of parentheses, so that the name matches with or without them: "(x)"
    // has size 3, and substr(1, 1) gives "x".
    const std::string bare = full.size() > 2 && full.front() == '(' && full.back() == ')'
                                 ? full.substr(1, full.size() - 2)
                                 : full;
    return text == "random" || text == "13" || cp932 == full || cp932 == bare;
}

}  // namespace

bool ParseAdd(int argc, char** argv, AddRequest& request) {
    bool options = true;
    bool have_effect = false;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "-r" || arg == "--recursive")) {
            request.recursive = true;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            return false;
        } else if (!have_effect) {
            have_effect = true;
            request.random = IsRandomChoice(arg);
            if (!request.random && !tools::ParseEffect(arg.c_str(), request.effect))
                return false;
        } else {
            request.paths.push_back(arg);
        }
    }
    return have_effect && !request.paths.empty();
}

}  // namespace mirtea_list
