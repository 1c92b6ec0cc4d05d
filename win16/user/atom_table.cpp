/*
 * Numbers names by their place in a growing list: index i has the number 0xC000 + i. Adding
 * searches first, ignoring case, so a name is stored once. Entries are not removed or moved, so a
 * number stays valid while the program runs.
 */
#include "win16/user/atom_table.h"

#include <cstdint>
#include <string>
#include <vector>

#include "win16/kernel/text.h"

namespace win16::user {
namespace {

constexpr UINT kFirstAtom = 0xC000;
constexpr std::size_t kAtomCount = 0x10000 - kFirstAtom;
constexpr int kLongestName = 255;

std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}

// The address test must come first, as a small number cannot be read as text.
bool Usable(LPCSTR name) {
    // Numbers below 0x10000 stand for resource numbers and atoms, not text.
    return reinterpret_cast<std::uintptr_t>(name) >= 0x10000 && name[0] != '\0' &&
           lstrlen(name) <= kLongestName;
}

}  // namespace

UINT FindNameAtom(LPCSTR name) {
    if (!Usable(name))
        return 0;
    const std::vector<std::string>& names = Names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (lstrcmpi(names[i].c_str(), name) == 0)
            return static_cast<UINT>(kFirstAtom + i);
    }
    return 0;
}

UINT AddNameAtom(LPCSTR name) {
    if (const UINT atom = FindNameAtom(name); atom != 0 || !Usable(name))
        return atom;
    std::vector<std::string>& names = Names();
    // 0x4000 names fill the range; the last gets 0xFFFF.
    if (names.size() >= kAtomCount)
        return 0;
    names.emplace_back(name);
    return static_cast<UINT>(kFirstAtom + names.size() - 1);
}

}  // namespace win16::user
