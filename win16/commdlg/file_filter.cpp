/*
 * Splits a dialog's filter string into pairs of label and patterns, and turns one pattern list
 * into file-system patterns that names are matched against. Conversion happens once, on
 * construction, so Matches only runs fnmatch.
 */
#include "win16/commdlg/file_filter.h"

#include <fnmatch.h>

#include <cstring>

#include "win16/kernel/cp932.h"

namespace win16::commdlg {

std::vector<FilterPair> ParseFilter(LPCSTR filter) {
    std::vector<FilterPair> pairs;
    if (filter == nullptr)
        return pairs;
    // "Pictures\0*.jpg;*.png\0\0" gives one pair; the empty string ends the walk.
    for (LPCSTR at = filter; *at != 0;) {
        const std::string label = at;
        at += label.size() + 1;
        if (*at == 0)
            break;
        const std::string patterns = at;
        at += patterns.size() + 1;
        pairs.push_back({label, patterns});
    }
    return pairs;
}

NamePatterns::NamePatterns(std::string_view cp932_patterns) {
    std::size_t start = 0;
    // An end at the string's size sets start one past it, which stops the loop; an empty list
    // yields one empty piece, which is skipped.
    while (start <= cp932_patterns.size()) {
        std::size_t end = cp932_patterns.find(';', start);
        if (end == std::string_view::npos)
            end = cp932_patterns.size();
        std::string_view pattern = cp932_patterns.substr(start, end - start);
        while (!pattern.empty() && pattern.front() == ' ')
            pattern.remove_prefix(1);
        while (!pattern.empty() && pattern.back() == ' ')
            pattern.remove_suffix(1);
        std::string fs_pattern;
        if (pattern == "*.*")
            patterns_.push_back("*");
        else if (!pattern.empty() && Cp932ToUtf8(pattern, fs_pattern))
            patterns_.push_back(fs_pattern);
        start = end + 1;
    }
}

bool NamePatterns::Matches(std::string_view name) const {
    const std::string text(name);
    // One matching pattern is enough; with no patterns nothing matches.
    for (const std::string& pattern : patterns_)
        if (fnmatch(pattern.c_str(), text.c_str(), FNM_CASEFOLD) == 0)
            return true;
    return false;
}

}  // namespace win16::commdlg
