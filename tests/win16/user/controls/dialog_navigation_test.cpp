/*
 * Puts the focus on a control, types one key where Qt has it, and compares the Win16 focus and the
 * recorded commands with what is expected. WM_NEXTDLGCTL sets the starting control and a pump lets
 * Qt follow. The shared command record is cleared last before a key whose commands are checked, so
 * nothing from the setup counts. Two tests also send default-button or focus calls and read the
 * answer straight back, without a pump.
 */
#include <QApplication>
#include <QTest>

#include "tests/win16/user/controls/dialog_fixture.h"
#include "win16/user/qt/widget_windows.h"

namespace win16::user::controls::testing {
namespace {

class DialogNavigationTest : public DialogTest {
protected:
    // A key typed where Qt has the focus, then the queue run.
    void Key(HWND dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Read at the moment of the key, so a caller must have moved the focus and pumped before.
        // A failed ASSERT returns from this helper alone, not from the test.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
        Pump(dialog);
    }
};

TEST_F(DialogNavigationTest, KeysMoveTheFocusAndPressButtonsAsWindowsDoes) {
    struct Case {
        const char* what;
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int focus_after;
        int command;  // 0: none
    };
    // Tab from kBlack skips kWhite, as both are one group, and lands on kSound; Down from kBlack
    // goes to kWhite and clicks it. A push button's mnemonic clicks without taking the focus:
    // Alt+H reports kHelp while kEdit keeps it.
    const Case cases[] = {
        {"Tab to the next tab stop", kEdit, Qt::Key_Tab, Qt::NoModifier, kBlack, 0},
        {"Shift+Tab back", kBlack, Qt::Key_Tab, Qt::ShiftModifier, kEdit, 0},
        {"Tab over a radio group", kBlack, Qt::Key_Tab, Qt::NoModifier, kSound, 0},
        {"Tab wraps", kHelp, Qt::Key_Tab, Qt::NoModifier, kEdit, 0},
        {"an arrow within the group", kBlack, Qt::Key_Down, Qt::NoModifier, kWhite, kWhite},
        {"an arrow wraps in the group", kWhite, Qt::Key_Right, Qt::NoModifier, kBlack, kBlack},
        {"Enter in an edit: the default", kEdit, Qt::Key_Return, Qt::NoModifier, kEdit, IDOK},
        {"Enter on a push button", kHelp, Qt::Key_Return, Qt::NoModifier, kHelp, kHelp},
        {"Esc", kEdit, Qt::Key_Escape, Qt::NoModifier, kEdit, IDCANCEL},
        {"a label's mnemonic", kHelp, Qt::Key_N, Qt::AltModifier, kEdit, 0},
        {"a check box's mnemonic", kEdit, Qt::Key_S, Qt::AltModifier, kSound, kSound},
        {"a push button's mnemonic", kEdit, Qt::Key_H, Qt::AltModifier, kEdit, kHelp},
        {"a mnemonic without Alt", kSound, Qt::Key_P, Qt::NoModifier, kPassword, kPassword},
    };
    const HWND dialog = Open(FormTemplates(), kFormDialog);
    ASSERT_NE(dialog, 0);
    for (const Case& c : cases) {
        // With TRUE as lParam, wParam is the window to focus, not a direction. Each case sets its
        // own start, so none depends on where the last left the focus.
        SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, c.from), TRUE);
        Pump(dialog);
        Commands().clear();
        Key(dialog, c.key, c.modifiers);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focus_after) << c.what;
        std::vector<int> clicked;
        for (const Command& command : Commands())
            if (command.code == BN_CLICKED)
                clicked.push_back(command.id);
        // Whole lists are compared, so a button clicked twice by one key fails as well as one not
        // clicked.
        EXPECT_EQ(clicked, c.command != 0 ? std::vector<int>{c.command} : std::vector<int>{})
            << c.what;
    }
}

TEST_F(DialogNavigationTest, ArrowsCheckTheRadioButtonAndClearTheRestOfTheGroup) {
    const HWND dialog = Open(FormTemplates(), kFormDialog);
    // kBlack starts checked, so that its clearing can be seen.
    CheckRadioButton(dialog, kBlack, kWhite, kBlack);
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, kBlack), TRUE);
    Pump(dialog);
    Key(dialog, Qt::Key_Down);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kWhite), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kBlack), 0u);
}

TEST_F(DialogNavigationTest, TheDefaultButtonIsTheOneEnterPresses) {
    const HWND dialog = Open(FormTemplates(), kFormDialog);
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    SendMessage(dialog, DM_SETDEFID, kHelp, 0);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0))), kHelp);
    EXPECT_TRUE(SendDlgItemMessage(dialog, kHelp, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    EXPECT_TRUE(SendDlgItemMessage(dialog, IDOK, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON);
    // A focused push button would take Enter for itself; from the edit it goes to the default
    // button.
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, kEdit), TRUE);
    Pump(dialog);
    Commands().clear();
    Key(dialog, Qt::Key_Return);
    EXPECT_EQ(CodesOf(kHelp), std::vector<WORD>{BN_CLICKED});
    EXPECT_TRUE(CodesOf(IDOK).empty());

    // The focus on a push button makes it the default while it has it.
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, IDCANCEL), TRUE);
    EXPECT_TRUE(SendDlgItemMessage(dialog, IDCANCEL, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    EXPECT_TRUE(SendDlgItemMessage(dialog, kHelp, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON);
}

TEST_F(DialogNavigationTest, TheFocusCanBeTakenFromEveryWindowAndGivenBack) {
    const HWND dialog = Open(FormTemplates(), kFormDialog);
    const HWND sound = GetDlgItem(dialog, kSound);
    SetFocus(sound);
    // SetFocus returns the window that had the focus before.
    EXPECT_EQ(SetFocus(0), sound);
    EXPECT_EQ(GetFocus(), 0);
    SetFocus(sound);
    EXPECT_EQ(GetFocus(), sound);
    EXPECT_EQ(qt::ControlWidget(sound), QApplication::focusWidget()) << "Qt follows";
}

}  // namespace
}  // namespace win16::user::controls::testing
