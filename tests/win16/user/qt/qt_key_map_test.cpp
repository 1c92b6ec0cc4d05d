/*
 * Checks, from a table, which virtual key code VirtualKeyFromQt gives for a Qt key and its
 * modifiers; no window or running backend is needed.
 */
#include "win16/user/qt/qt_key_map.h"

#include <gtest/gtest.h>

#include "win16/user/virtual_keys.h"

namespace {

using win16::user::qt::VirtualKeyFromQt;

struct KeyCase {
    int qt_key;
    Qt::KeyboardModifiers modifiers;
    WORD expected;
};

TEST(QtKeyMap, KeysGetTheCodesOfTheirPlaces) {
    // The modifiers decide between keys that share a Qt code: an asterisk with Shift is the 8 key,
    // with the keypad flag it is VK_MULTIPLY. Shifted symbols are placed as on a US keyboard, so a
    // right parenthesis gives '0'. A key Qt cannot name gives 0xFF, not 0.
    const KeyCase cases[] = {
        {Qt::Key_A, Qt::NoModifier, 'A'},
        {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
        {Qt::Key_0, Qt::NoModifier, '0'},
        {Qt::Key_7, Qt::KeypadModifier, VK_NUMPAD0 + 7},
        {Qt::Key_F1, Qt::NoModifier, VK_F1},
        {Qt::Key_F10, Qt::NoModifier, VK_F10},
        {Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE},
        {Qt::Key_Return, Qt::NoModifier, VK_RETURN},
        {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN},
        {Qt::Key_Alt, Qt::AltModifier, VK_MENU},
        {Qt::Key_Space, Qt::NoModifier, VK_SPACE},
        {Qt::Key_PageDown, Qt::NoModifier, VK_NEXT},
        {Qt::Key_Delete, Qt::NoModifier, VK_DELETE},
        // Shifted symbols name the key they are on, not the character.
        {Qt::Key_Exclam, Qt::ShiftModifier, '1'},
        {Qt::Key_ParenRight, Qt::ShiftModifier, '0'},
        {Qt::Key_Asterisk, Qt::ShiftModifier, '8'},
        {Qt::Key_Asterisk, Qt::KeypadModifier, VK_MULTIPLY},
        {Qt::Key_Minus, Qt::NoModifier, 0xBD},
        {Qt::Key_Minus, Qt::KeypadModifier, VK_SUBTRACT},
        {Qt::Key_Question, Qt::ShiftModifier, 0xBF},
        {Qt::Key_Zenkaku_Hankaku, Qt::NoModifier, VK_KANJI},
        {Qt::Key_Henkan, Qt::NoModifier, VK_CONVERT},
        {Qt::Key_unknown, Qt::NoModifier, 0xFF},
    };
    // A failed row does not stop the loop, so each wrong mapping is reported with its Qt key in
    // hex.
    for (const KeyCase& row : cases)
        EXPECT_EQ(VirtualKeyFromQt(row.qt_key, row.modifiers), row.expected)
            << "Qt key 0x" << std::hex << row.qt_key;
}

}  // namespace
