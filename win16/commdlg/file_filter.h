#pragma once

// The file types of a file dialog: lpstrFilter's pairs of a label and a
// pattern list ("*.fif" or "*.jpg;*.png"), and the match of a file name
// against a list, with letters of any case.

#include <string>
#include <string_view>
#include <vector>

#include "win16/kernel/types.h"

namespace win16::commdlg {

struct FilterPair {
    std::string label;     // code page 932
    std::string patterns;  // code page 932, ';' between patterns
};

// The pairs up to the first empty label or pattern; none for nullptr.
std::vector<FilterPair> ParseFilter(LPCSTR filter);

class NamePatterns {
public:
    NamePatterns() = default;
    // A pattern code page 932 cannot read is left out; "*.*" takes every
    // name, dotted or not, as it does on the system the program came from.
    explicit NamePatterns(std::string_view cp932_patterns);
    // name in the file system's bytes.
    bool Matches(std::string_view name) const;

private:
    std::vector<std::string> patterns_;  // file-system bytes
};

}  // namespace win16::commdlg
