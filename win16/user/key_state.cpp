/*
 * Keeps one byte for each virtual key, with a down bit and a toggle bit. NoteKeyMessage updates it
 * from key messages and GetKeyState reads it, so the answer follows the messages handled so far.
 */
#include "win16/user/key_state.h"

#include <array>

#include "win16/user/messages.h"
#include "win16/user/virtual_keys.h"

namespace win16::user {
namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

std::array<BYTE, 256>& Keys() {
    static std::array<BYTE, 256> keys{};
    return keys;
}

}  // namespace

void NoteKeyMessage(const MSG& message) {
    const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    const bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
    if ((!down && !up) || message.wParam > 0xFF)
        return;
    BYTE& key = Keys()[message.wParam];
    // Bit 30 says the key was already down, so holding a key toggles it once however often it
    // repeats.
    const bool repeat = (message.lParam & (LPARAM{1} << 30)) != 0;
    if (down && !repeat)
        key ^= kToggled;
    key = static_cast<BYTE>(down ? key | kDown : key & ~kDown);
    // Alt is held for a system key even when its own press came before.
    if (message.message == WM_SYSKEYDOWN && (message.lParam & (LPARAM{1} << 29)) != 0)
        Keys()[VK_MENU] |= kDown;
}

void ResetKeyState() {
    Keys().fill(0);
}

}  // namespace win16::user

short GetKeyState(int virtual_key) {
    if (virtual_key < 0 || virtual_key > 0xFF)
        return 0;
    const BYTE key = win16::user::Keys()[static_cast<std::size_t>(virtual_key)];
    // 0xFF80 makes the short negative: a key down and toggled gives 0xFF81, one only toggled gives
    // 1.
    return static_cast<short>(((key & win16::user::kDown) ? 0xFF80 : 0) |
                              (key & win16::user::kToggled));
}
