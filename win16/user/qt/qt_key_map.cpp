/*
 * Turns a Qt key code and its modifiers into a Windows virtual-key code. VirtualKeyFromQt works
 * out digits, letters and function keys by arithmetic and looks the rest up in two constant
 * tables, the keypad's before the general one when the keypad modifier is set. IsSystemKey then
 * judges the resulting Windows code, not Qt's. Nothing here keeps state, so the order of calls
 * does not matter.
 */
#include "win16/user/qt/qt_key_map.h"

#include "win16/user/virtual_keys.h"

#include <array>
#include <span>
#include <utility>

namespace win16::user::qt {
namespace {

// What VirtualKeyFromQt returns when nothing matched. It differs from the 0 of Find, which only
// means "not in this table" and is never passed on.
constexpr WORD kNoKey = 0xFF;
// Keys the shared table has no name for.
constexpr WORD kLeftWindows = 0x5B;
constexpr WORD kRightWindows = 0x5C;
constexpr WORD kApplications = 0x5D;
// The punctuation keys, named after their US keyboard places.
constexpr WORD kSemicolon = 0xBA;
constexpr WORD kEqual = 0xBB;
constexpr WORD kComma = 0xBC;
constexpr WORD kMinus = 0xBD;
constexpr WORD kPeriod = 0xBE;
constexpr WORD kSlash = 0xBF;
constexpr WORD kGrave = 0xC0;
constexpr WORD kBracketLeft = 0xDB;
constexpr WORD kBackslash = 0xDC;
constexpr WORD kBracketRight = 0xDD;
constexpr WORD kQuote = 0xDE;

// One row of either table. Find takes the first row that matches, so a second row for the same Qt
// key would have no effect.
struct KeyRow {
    int qt_key;
    WORD virtual_key;
};

// Keys whose code is not their character. The symbols carry the code of the
// US keyboard key they are on, shifted or not.
constexpr std::array kKeys = std::to_array<KeyRow>({
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Kana_Lock, VK_KANA},
    {Qt::Key_Katakana, VK_KANA},
    {Qt::Key_Hiragana_Katakana, VK_KANA},
    {Qt::Key_Zenkaku_Hankaku, VK_KANJI},
    {Qt::Key_Kanji, VK_KANJI},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Henkan, VK_CONVERT},
    {Qt::Key_Muhenkan, VK_NONCONVERT},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Select, VK_SELECT},
    {Qt::Key_Printer, VK_PRINT},
    {Qt::Key_Execute, VK_EXECUTE},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_SysReq, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Meta, kLeftWindows},
    {Qt::Key_Super_L, kLeftWindows},
    {Qt::Key_Super_R, kRightWindows},
    {Qt::Key_Menu, kApplications},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Semicolon, kSemicolon},
    {Qt::Key_Colon, kSemicolon},
    {Qt::Key_Equal, kEqual},
    {Qt::Key_Comma, kComma},
    {Qt::Key_Less, kComma},
    {Qt::Key_Minus, kMinus},
    {Qt::Key_Underscore, kMinus},
    {Qt::Key_Period, kPeriod},
    {Qt::Key_Greater, kPeriod},
    {Qt::Key_Slash, kSlash},
    {Qt::Key_Question, kSlash},
    {Qt::Key_QuoteLeft, kGrave},
    {Qt::Key_AsciiTilde, kGrave},
    {Qt::Key_BracketLeft, kBracketLeft},
    {Qt::Key_BraceLeft, kBracketLeft},
    {Qt::Key_Backslash, kBackslash},
    {Qt::Key_Bar, kBackslash},
    {Qt::Key_yen, kBackslash},
    {Qt::Key_BracketRight, kBracketRight},
    {Qt::Key_BraceRight, kBracketRight},
    {Qt::Key_Apostrophe, kQuote},
    {Qt::Key_QuoteDbl, kQuote},
});

// On the keypad the operators and digits have codes of their own.
constexpr std::array kKeypadKeys = std::to_array<KeyRow>({
    {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Plus, VK_ADD},
    {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},
    {Qt::Key_Comma, VK_DECIMAL},
    {Qt::Key_Slash, VK_DIVIDE},
});

// A linear search. 0 can stand for "not found" because no row maps to code 0, which lets callers
// test the result directly.
WORD Find(std::span<const KeyRow> rows, int key) {
    for (const KeyRow& row : rows)
        if (row.qt_key == key)
            return row.virtual_key;
    return 0;
}

}  // namespace

WORD VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Qt and Windows both number the main digits by their ASCII codes, so '7' passes unchanged;
    // with the keypad modifier it becomes VK_NUMPAD0 + 7.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? static_cast<WORD>(VK_NUMPAD0 + (key - Qt::Key_0)) : static_cast<WORD>(key);
    // Qt gives a letter key its upper-case ASCII code whatever Shift does, and Windows uses the
    // same value.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<WORD>(key);
    // Both sides number the function keys without gaps: F10 is nine past F1, which gives VK_F10.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<WORD>(VK_F1 + (key - Qt::Key_F1));
    // This must come before the general table, which also lists minus, period, comma and slash
    // under their main-keyboard codes. A keypad key without a row here, such as Enter or Home,
    // falls through and gets the general code.
    if (keypad) {
        if (const WORD code = Find(kKeypadKeys, key))
            return code;
    }
    // Outside the keypad '*' and '+' are Shift+8 and Shift+= on a US keyboard.
    if (key == Qt::Key_Asterisk)
        return '8';
    if (key == Qt::Key_Plus)
        return kEqual;
    // Shifted and unshifted symbols share a code here: both '/' and '?' give 0xBF.
    if (const WORD code = Find(kKeys, key))
        return code;
    return kNoKey;
}

// Expects a code from VirtualKeyFromQt. AltGr counts as well, since the table maps it to VK_MENU
// like Alt.
bool IsSystemKey(WORD virtual_key) {
    return virtual_key == VK_MENU || virtual_key == VK_F10;
}

}  // namespace win16::user::qt
