#include <QComboBox>
#include <QTest>

#include "tests/win16/user/controls/dialog_fixture.h"

namespace win16::user::controls::testing {
namespace {

constexpr WORD kComboDialog = 40;
constexpr int kCombo = 103;

constexpr DialogItemTemplate kComboItems[] = {
    {DialogClass::ComboBox, nullptr, "", kCombo, 5, 5, 85, 45,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
};
constexpr DialogTemplate kComboTemplates[] = {
    {kComboDialog, WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 100, 60, "", nullptr, 0, kComboItems},
};

using ComboBoxTest = DialogTest;

TEST_F(ComboBoxTest, TheUsersChoiceIsTheOnlyOneThatNotifies) {
    const HWND dialog = Open(kComboTemplates, kComboDialog);
    ASSERT_NE(dialog, 0);
    EXPECT_EQ(SendDlgItemMessage(dialog, kCombo, CB_GETCURSEL, 0, 0), CB_ERR);
    // スクロール, ブロック, ワイプ
    for (const char* name : {"\x83\x58\x83\x4E\x83\x8D\x81\x5B\x83\x8B",
                             "\x83\x75\x83\x8D\x83\x62\x83\x4E", "\x83\x8F\x83\x43\x83\x76"}) {
        const ScopedFarAddress address(name);
        SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, 0, address.value());
    }
    EXPECT_EQ(SendDlgItemMessage(dialog, kCombo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendDlgItemMessage(dialog, kCombo, CB_SETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendDlgItemMessage(dialog, kCombo, CB_SETCURSEL, 7, 0), CB_ERR);
    SendDlgItemMessage(dialog, kCombo, CB_SETCURSEL, 0, 0);
    Pump(dialog);
    EXPECT_TRUE(CodesOf(kCombo).empty()) << "the program's choice is quiet";

    QTest::keyClick(Widget(dialog, kCombo), Qt::Key_Down);
    Pump(dialog);
    EXPECT_EQ(CodesOf(kCombo), std::vector<WORD>{CBN_SELCHANGE});
    EXPECT_EQ(SendDlgItemMessage(dialog, kCombo, CB_GETCURSEL, 0, 0), 1);
    char text[16];
    const ScopedFarAddress address(text);
    EXPECT_EQ(SendDlgItemMessage(dialog, kCombo, CB_GETLBTEXT, 1, address.value()), 8);
    EXPECT_STREQ(text, "\x83\x75\x83\x8D\x83\x62\x83\x4E");
    EXPECT_EQ(qobject_cast<QComboBox*>(Widget(dialog, kCombo))->currentText(),
              QStringLiteral("ブロック"));
}

}  // namespace
}  // namespace win16::user::controls::testing
