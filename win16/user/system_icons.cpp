/*
 * Gives out one lasting handle for each of five system icons and turns such a handle back into its
 * number. A handle is allocated on first request and points at a static record holding the number,
 * which is how SystemIconId reads it back.
 */
#include "win16/user/system_icons.h"

#include <array>
#include <cstdint>

#include "win16/kernel/handle_table.h"

namespace win16::user {
namespace {

constexpr std::array<WORD, 5> kSystemIcons{IDI_APPLICATION_ID, IDI_HAND_ID, IDI_QUESTION_ID,
                                           IDI_EXCLAMATION_ID, IDI_ASTERISK_ID};

// The handle names its number; the icons live for the whole run.
std::array<WORD, kSystemIcons.size()>& IconRecords() {
    static std::array<WORD, kSystemIcons.size()> records = kSystemIcons;
    return records;
}

// Runs parallel to kSystemIcons; 0 means no handle yet.
std::array<HICON, kSystemIcons.size()>& IconHandles() {
    static std::array<HICON, kSystemIcons.size()> handles{};
    return handles;
}

}  // namespace

WORD SystemIconId(HICON icon) {
    const auto* id = static_cast<const WORD*>(LookupHandle(icon, HandleKind::SystemIcon));
    return id != nullptr ? *id : 0;
}

}  // namespace win16::user

HICON win16::user::LoadSystemIcon(HINSTANCE instance, LPCSTR name) {
    using win16::user::kSystemIcons;
    // A real string pointer must stop here, as the cast below keeps only 16 bits.
    if (instance != 0 || !IS_INTRESOURCE(name))
        return 0;
    const auto id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    for (std::size_t i = 0; i < kSystemIcons.size(); ++i) {
        if (kSystemIcons[i] != id)
            continue;
        HICON& handle = win16::user::IconHandles()[i];
        // A failed allocation stays 0, so a later call tries again.
        if (handle == 0)
            handle = win16::AllocateHandle(win16::HandleKind::SystemIcon,
                                           &win16::user::IconRecords()[i]);
        return handle;
    }
    return 0;
}
