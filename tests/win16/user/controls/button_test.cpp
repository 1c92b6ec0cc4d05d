/*
 * Clicks real Qt widgets of the form dialog and checks what the Win16 side then reports: check
 * states, focus and the WM_COMMAND codes the dialog procedure recorded. A click becomes visible to
 * the test only after Pump has carried it through the Qt and Win16 queues.
 */
#include <QAbstractButton>
#include <QTest>

#include "tests/win16/user/controls/dialog_fixture.h"
#include "win16/user/qt/widget_windows.h"

namespace win16::user::controls::testing {
namespace {

using ButtonTest = DialogTest;

// Goes in through the widget, as the user's mouse does, and not by a Win16 message.
void Click(HWND dialog, int id) {
    QTest::mouseClick(qt::ControlWidget(GetDlgItem(dialog, id)), Qt::LeftButton);
}

TEST_F(ButtonTest, AClickChecksAsTheButtonsKindSaysAndAlwaysNotifies) {
    struct Case {
        const char* what;
        int id;
        UINT before;
        UINT after;
    };
    // The sound box is BS_AUTOCHECKBOX and changes itself. The password box is BS_CHECKBOX, and as
    // the recording procedure does not answer the click by checking it, its state must stay as
    // set.
    const Case cases[] = {
        {"an automatic check box toggles", kSound, 0, 1},
        {"and back", kSound, 1, 0},
        {"a plain check box is left to the program", kPassword, 0, 0},
        {"a checked plain one stays checked", kPassword, 1, 1},
        {"an automatic radio button checks", kWhite, 0, 1},
        {"a checked one stays", kWhite, 1, 1},
    };
    const HWND dialog = Open(FormTemplates(), kFormDialog);
    for (const Case& c : cases) {
        CheckDlgButton(dialog, c.id, c.before);
        // Cleared after the state is set, so that only the click can account for what is recorded.
        Commands().clear();
        Click(dialog, c.id);
        Pump(dialog);
        EXPECT_EQ(IsDlgButtonChecked(dialog, c.id), c.after) << c.what;
        // Comparing the whole list demands exactly one BN_CLICKED, also where the state did not
        // change.
        EXPECT_EQ(CodesOf(c.id), std::vector<WORD>{BN_CLICKED}) << c.what;
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.id) << c.what << ": the click takes the focus";
    }
}

TEST_F(ButtonTest, AnAutomaticRadioButtonClearsOnlyItsOwnGroup) {
    const HWND dialog = Open(FormTemplates(), kFormDialog);
    // In the template the group starts at black and ends before the sound box, which has WS_GROUP
    // itself. Clicking white must therefore clear black and leave the sound box checked.
    CheckRadioButton(dialog, kBlack, kWhite, kBlack);
    CheckDlgButton(dialog, kSound, 1);
    Click(dialog, kWhite);
    Pump(dialog);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kWhite), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kBlack), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kSound), 1u) << "another group";
}

TEST_F(ButtonTest, ADisabledButtonTakesNoClick) {
    const HWND dialog = Open(FormTemplates(), kFormDialog);
    EnableWindow(GetDlgItem(dialog, kHelp), FALSE);
    EXPECT_FALSE(Widget(dialog, kHelp)->isEnabled());
    Click(dialog, kHelp);
    Pump(dialog);
    EXPECT_TRUE(CodesOf(kHelp).empty());
    // The same click now works, which shows that disabling was what stopped it. A single code also
    // means the earlier click was not kept and delivered late.
    EnableWindow(GetDlgItem(dialog, kHelp), TRUE);
    Click(dialog, kHelp);
    Pump(dialog);
    EXPECT_EQ(CodesOf(kHelp), std::vector<WORD>{BN_CLICKED});
}

TEST_F(ButtonTest, ACaptionSetByTheProgramIsShown) {
    const HWND dialog = Open(FormTemplates(), kFormDialog);
    SetDlgItemText(dialog, kPassword, "ON");
    const auto* button = qobject_cast<QAbstractButton*>(Widget(dialog, kPassword));
    // The caption is read from the Qt button and then through the Win16 call, so both sides must
    // agree.
    EXPECT_EQ(button->text(), QStringLiteral("ON"));
    char text[8];
    GetDlgItemText(dialog, kPassword, text, sizeof text);
    EXPECT_STREQ(text, "ON");
}

}  // namespace
}  // namespace win16::user::controls::testing
