/*
 * Tests a drop-down list from both ends: Win16 messages fill it and choose rows, while Qt key
 * presses and a grabbed picture stand for the user. One test follows text rows and their
 * notifications, the other an owner-drawn combo whose rows are painted by the dialog's WM_DRAWITEM
 * handling.
 */
#include <QComboBox>
#include <QTest>

#include "tests/win16/user/controls/dialog_fixture.h"
#include "win16/gdi/brush.h"
#include "win16/gdi/fillrect.h"
#include "win16/gdi/object_calls.h"

namespace win16::user::controls::testing {
namespace {

constexpr WORD kComboDialog = 40;
constexpr int kCombo = 103;

constexpr DialogItemTemplate kComboItems[] = {
    {DialogClass::ComboBox, nullptr, "", kCombo, 5, 5, 85, 45,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
};
// The template points to the item table, so that table has to stay alive while the template is in
// use; here both are static.
constexpr DialogTemplate kComboTemplates[] = {
    {kComboDialog, WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 100, 60, "", nullptr, 0, kComboItems},
};

using ComboBoxTest = DialogTest;

TEST_F(ComboBoxTest, TheUsersChoiceIsTheOnlyOneThatNotifies) {
    const HWND dialog = Open(kComboTemplates, kComboDialog);
    ASSERT_NE(dialog, 0);
    EXPECT_EQ(SendDlgItemMessage(dialog, kCombo, CB_GETCURSEL, 0, 0), CB_ERR);
    // Starts as "x" so that the empty text below must have been written by the call.
    char shown[16] = "x";
    EXPECT_EQ(GetDlgItemText(dialog, kCombo, shown, sizeof shown), 0) << "no row chosen yet";
    EXPECT_STREQ(shown, "");
    // スクロール, ブロック, ワイプ
    for (const char* name : {"\x83\x58\x83\x4E\x83\x8D\x81\x5B\x83\x8B",
                             "\x83\x75\x83\x8D\x83\x62\x83\x4E", "\x83\x8F\x83\x43\x83\x76"}) {
        // CB_ADDSTRING takes its text as a far address in lParam, so the host pointer is given one
        // for the length of this pass.
        const ScopedFarAddress address(name);
        SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, 0, address.value());
    }
    EXPECT_EQ(SendDlgItemMessage(dialog, kCombo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendDlgItemMessage(dialog, kCombo, CB_SETCURSEL, 0, 0), 0);
    // There are rows 0 to 2 only. Row 0 is then chosen again, so the Down key later starts from a
    // known row and lands on row 1.
    EXPECT_EQ(SendDlgItemMessage(dialog, kCombo, CB_SETCURSEL, 7, 0), CB_ERR);
    SendDlgItemMessage(dialog, kCombo, CB_SETCURSEL, 0, 0);
    // Pumped before the check, so a notification still waiting in a queue would be seen.
    Pump(dialog);
    EXPECT_TRUE(CodesOf(kCombo).empty()) << "the program's choice is quiet";

    QTest::keyClick(Widget(dialog, kCombo), Qt::Key_Down);
    Pump(dialog);
    EXPECT_EQ(CodesOf(kCombo), std::vector<WORD>{CBN_SELCHANGE});
    EXPECT_EQ(SendDlgItemMessage(dialog, kCombo, CB_GETCURSEL, 0, 0), 1);
    char text[16];
    const ScopedFarAddress address(text);
    // Lengths are in bytes, not characters: these four characters take two bytes each, which gives
    // 8.
    EXPECT_EQ(SendDlgItemMessage(dialog, kCombo, CB_GETLBTEXT, 1, address.value()), 8);
    EXPECT_STREQ(text, "\x83\x75\x83\x8D\x83\x62\x83\x4E");
    EXPECT_EQ(GetDlgItemText(dialog, kCombo, shown, sizeof shown), 8) << "the chosen row's text";
    EXPECT_STREQ(shown, text);
    // A buffer of 5 holds 4 bytes and the closing zero, here the first two whole characters.
    EXPECT_EQ(GetDlgItemText(dialog, kCombo, shown, 5), 4) << "cut to the buffer";
    EXPECT_EQ(qobject_cast<QComboBox*>(Widget(dialog, kCombo))->currentText(),
              QStringLiteral("ブロック"));
}

TEST_F(ComboBoxTest, AnOwnerDrawnComboShowsTheChosenRowAsTheOwnerDrawsIt) {
    constexpr DialogItemTemplate items[] = {
        {DialogClass::ComboBox, nullptr, "", kCombo, 5, 5, 85, 45,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 0},
    };
    // Only const, since it refers to the local items, whose address is not a constant expression.
    const DialogTemplate templates[] = {
        {41, WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 100, 60, "", nullptr, 0, items}};
    std::vector<DRAWITEMSTRUCT> drawn;
    // Installed before Open, because the dialog may be painted while it opens. Returning false
    // hands other messages on to the recording procedure.
    Extra() = [&drawn](HWND, UINT message, WPARAM, LPARAM lParam) {
        if (message != WM_DRAWITEM)
            return false;
        const auto* draw = FarObject<DRAWITEMSTRUCT>(lParam);
        // Stored by value, so the test can look at it after the message is over.
        drawn.push_back(*draw);
        // The row's item data is its colour's blue.
        const HBRUSH brush = CreateSolidBrush(RGB(0, 0, static_cast<BYTE>(draw->itemData)));
        FillRect(draw->hDC, &draw->rcItem, brush);
        DeleteObject(brush);
        return true;
    };
    const HWND dialog = Open(templates, 41);
    ASSERT_NE(dialog, 0);
    // Without CBS_HASSTRINGS the value is the item data.
    SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, 0, 150);
    // Two different blues, 150 and 250, so the colour alone tells which row was painted.
    SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, 0, 250);
    EXPECT_EQ(SendDlgItemMessage(dialog, kCombo, CB_GETITEMDATA, 1, 0), 250);
    SendDlgItemMessage(dialog, kCombo, CB_SETCURSEL, 1, 0);
    QWidget* combo = Widget(dialog, kCombo);
    // Grabbing renders the widget at once, which brings the closed combo's WM_DRAWITEM.
    const QImage face = combo->grab().toImage();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().CtlType, ODT_COMBOBOX);
    EXPECT_EQ(drawn.back().itemID, 1u);
    // Marks the drawing as that of the closed combo's field and not of a row in the dropped list.
    EXPECT_TRUE(drawn.back().itemState & ODS_COMBOBOXEDIT);
    // A quarter of the way across keeps the sample clear of the arrow at the right end.
    EXPECT_EQ(face.pixelColor(face.width() / 4, face.height() / 2), QColor(0, 0, 250));
}

}  // namespace
}  // namespace win16::user::controls::testing
