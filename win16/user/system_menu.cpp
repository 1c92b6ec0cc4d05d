/*
 * Keeps a record per window of which system commands are grayed or disabled. GetSystemMenu makes
 * the record and a menu handle that points to it, EnableMenuItem changes it through that handle,
 * and SystemCommandEnabled reads it by window. A window without a record has its commands enabled,
 * so forgetting the record is what reverting means.
 */
#include "win16/user/system_menu.h"

#include <array>
#include <map>

#include "win16/kernel/handle_table.h"
#include "win16/user/messages.h"
#include "win16/user/window.h"
#include "win16/user/window_cleanup.h"

namespace win16::user {
namespace {

// The commands a dialog's system menu offers.
constexpr std::array<WPARAM, 3> kCommands{0xF010 /* SC_MOVE */, SC_CLOSE, SC_TASKLIST};

struct SystemMenu {
    HWND window = 0;
    HMENU handle = 0;
    // Parallel to kCommands; 0 is enabled.
    std::array<UINT, kCommands.size()> states{};
};

std::map<HWND, SystemMenu>& Menus() {
    static std::map<HWND, SystemMenu> menus;
    return menus;
}

// The low four bits are masked off before comparing: 0xF012 becomes 0xF010 and gives index 0. -1
// means a command the menu does not hold.
int IndexOf(WPARAM command) {
    for (std::size_t i = 0; i < kCommands.size(); ++i)
        if (kCommands[i] == (command & 0xFFF0))
            return static_cast<int>(i);
    return -1;
}

}  // namespace

bool SystemCommandEnabled(HWND window, WPARAM command) {
    const auto found = Menus().find(window);
    const int index = IndexOf(command);
    if (found == Menus().end() || index < 0)
        return true;
    return (found->second.states[static_cast<std::size_t>(index)] & (MF_GRAYED | MF_DISABLED)) == 0;
}

void ForgetSystemMenu(HWND window) {
    const auto found = Menus().find(window);
    if (found == Menus().end())
        return;
    // The handle points into the map's node, so it is released before the node is erased.
    ReleaseHandle(found->second.handle, HandleKind::Menu);
    Menus().erase(found);
}

}  // namespace win16::user

HMENU GetSystemMenu(HWND window, BOOL revert) {
    if (!IsWindow(window))
        return 0;
    auto& menus = win16::user::Menus();
    if (revert) {
        win16::user::ForgetSystemMenu(window);
        return 0;
    }
    const auto found = menus.find(window);
    if (found != menus.end())
        return found->second.handle;
    // The map's nodes stay where they are, so the handle may name the record.
    win16::user::SystemMenu& menu = menus[window];
    menu.window = window;
    menu.handle = win16::AllocateHandle(win16::HandleKind::Menu, &menu);
    // The empty record is taken out again, or later calls would find it and return its 0 handle.
    if (menu.handle == 0) {
        menus.erase(window);
        return 0;
    }
    return menu.handle;
}

int EnableMenuItem(HMENU menu, UINT id, UINT flags) {
    auto* record =
        static_cast<win16::user::SystemMenu*>(win16::LookupHandle(menu, win16::HandleKind::Menu));
    const int index = win16::user::IndexOf(id);
    if (record == nullptr || index < 0 || (flags & MF_BYPOSITION) != 0)
        return -1;
    UINT& state = record->states[static_cast<std::size_t>(index)];
    const UINT before = state;
    // Other bits of flags are dropped, and MF_ENABLED, being 0, clears both.
    state = flags & (MF_GRAYED | MF_DISABLED);
    return static_cast<int>(before);
}
