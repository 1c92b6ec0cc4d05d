// Every Alt+mnemonic of the program's dialogs, typed as a key on the real
// widgets: a label or frame moves the focus on, a check box takes the focus
// and toggles, a push button is pressed.

#include <QTest>
#include <QTimer>
#include <vector>

#include "config/config_dialog.h"
#include "config/picture_list_dialog.h"
#include "password/change_password.h"
#include "resources/dialog_ids.h"
#include "tests/config/config_dialog_fixture.h"
#include "win16/user/far_pointer.h"
#include "win16/user/user.h"

namespace config_test {
namespace {

using namespace resources;

struct Mnemonic {
    Qt::Key key;
    int focus;    // the control with the focus after it; 0: where it was
    int pressed;  // the push button pressed; 0: none
    bool toggles = false;
};

// Presses reach this subclass of the dialog and stop there, so that none
// opens a sub-dialog or help.
WNDPROC dialog_procedure = nullptr;
std::vector<int> pressed;

LRESULT RecordPresses(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(lParam)) == BN_CLICKED) {
        const HWND button = LOWORD(static_cast<DWORD>(lParam));
        if (SendMessage(button, WM_GETDLGCODE, 0, 0) &
            (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            pressed.push_back(static_cast<int>(wParam));
            return 0;
        }
    }
    return CallWindowProc(dialog_procedure, dialog, message, wParam, lParam);
}

class DialogMnemonicsTest : public ConfigDialogTest {
protected:
    // Each key typed from the focus on from, as Qt delivers it to the dialog.
    static void Check(HWND dialog, const std::vector<Mnemonic>& cases, int from = IDC_OK) {
        ASSERT_NE(dialog, 0);
        dialog_procedure = win16::FarProc<WNDPROC>(
            SetWindowLong(dialog, GWL_WNDPROC, win16::FarProcAddress(&RecordPresses)));
        for (const Mnemonic& c : cases) {
            const char name = static_cast<char>('A' + (c.key - Qt::Key_A));
            SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, from), TRUE);
            Pump(20);
            const UINT checked = c.toggles ? IsDlgButtonChecked(dialog, c.focus) : 0;
            pressed.clear();
            QTest::keyClick(Face(dialog), c.key, Qt::AltModifier);
            Pump(30);
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focus != 0 ? c.focus : from) << "Alt+" << name;
            EXPECT_EQ(pressed, c.pressed != 0 ? std::vector<int>{c.pressed} : std::vector<int>{})
                << "Alt+" << name;
            if (c.toggles) {
                EXPECT_NE(IsDlgButtonChecked(dialog, c.focus), checked) << "Alt+" << name;
            }
        }
        SetWindowLong(dialog, GWL_WNDPROC, win16::FarProcAddress(dialog_procedure));
    }

    HWND OpenPictureList() {
        const win16::ScopedFarAddress address(&result_);
        return Open(IDD_PICTURE_LIST, reinterpret_cast<FARPROC>(PVXSETIMAGESDLGPROC),
                    address.value());
    }
    // Runs the cases in the file dialog that button opens from dialog, then
    // cancels it.
    static void CheckFileDialog(HWND dialog, int button, std::vector<Mnemonic> cases,
                                std::vector<int> enable = {}) {
        bool ran = false;
        QTimer::singleShot(200, [&] {
            const HWND file_dialog = GetActiveWindow();
            for (const int id : enable)
                EnableWindow(GetDlgItem(file_dialog, id), TRUE);
            Check(file_dialog, cases);
            ran = true;
            SendMessage(file_dialog, WM_COMMAND, IDC_CANCEL, 0);
        });
        Click(dialog, button);
        EXPECT_TRUE(ran);
    }

    ResultList result_;
};

TEST_F(DialogMnemonicsTest, Configuration) {
    const HWND dialog = Open(IDD_CONFIGURE, reinterpret_cast<FARPROC>(SCREENSAVERCONFIGUREDIALOG));
    // Without wave output the sound switch is off limits; its frame's key
    // would go on past it.
    EnableWindow(GetDlgItem(dialog, IDC_SOUND_ON), TRUE);
    Check(dialog, {
                      {Qt::Key_I, IDC_WAIT_SLIDER, 0},
                      {Qt::Key_T, IDC_WAIT_SLIDER, 0},
                      {Qt::Key_S, IDC_SOUND_ON, 0},
                      {Qt::Key_P, IDC_PASSWORD_ON, 0},
                      {Qt::Key_H, 0, IDC_HELP_BUTTON},
                  });
}

TEST_F(DialogMnemonicsTest, PictureList) {
    const HWND dialog = OpenPictureList();
    Check(dialog, {
                      // Each label hands on to the next tab stop in the template.
                      {Qt::Key_E, IDC_RANDOM, 0},
                      {Qt::Key_R, IDC_RANDOM, 0, true},
                      {Qt::Key_I, IDC_EFFECT, 0},
                      // 削除 is disabled with nothing selected.
                      {Qt::Key_D, 0, 0},
                      {Qt::Key_S, IDC_SELECT_ALL, 0, true},
                      {Qt::Key_D, 0, IDC_DELETE},
                      {Qt::Key_A, 0, IDC_ADD},
                      {Qt::Key_H, 0, IDC_HELP_BUTTON},
                  });
}

TEST_F(DialogMnemonicsTest, AddPictures) {
    const HWND dialog = OpenPictureList();
    // The common dialog hides its own help button, so ﾍﾙﾌﾟ is the hook's.
    CheckFileDialog(dialog, IDC_ADD,
                    {
                        {Qt::Key_F, IDC_FILES, 0},
                        {Qt::Key_A, IDC_SELECT_ALL, 0, true},
                        {Qt::Key_K, IDC_FILE_TYPES, 0},
                        {Qt::Key_D, IDC_DIRECTORIES, 0},
                        {Qt::Key_V, IDC_DRIVES, 0},
                        {Qt::Key_E, IDC_EFFECT, 0},
                        {Qt::Key_H, 0, IDC_HELP_BUTTON},
                    });
}

TEST_F(DialogMnemonicsTest, Sound) {
    const HWND dialog = Open(IDD_CONFIGURE, reinterpret_cast<FARPROC>(SCREENSAVERCONFIGUREDIALOG));
    EnableWindow(GetDlgItem(dialog, IDC_SOUND_SET), TRUE);
    // 再生 waits for a file; enabled here so its key shows.
    CheckFileDialog(dialog, IDC_SOUND_SET,
                    {
                        {Qt::Key_F, IDC_FILES, 0},
                        // The file types have no size and no tab stop.
                        {Qt::Key_K, IDC_DIRECTORIES, 0},
                        {Qt::Key_D, IDC_DIRECTORIES, 0},
                        {Qt::Key_V, IDC_DRIVES, 0},
                        {Qt::Key_S, IDC_VOLUME_SLIDER, 0},
                        {Qt::Key_T, 0, IDC_PREVIEW},
                        {Qt::Key_H, 0, IDC_HELP_BUTTON},
                    },
                    {IDC_PREVIEW});
}

TEST_F(DialogMnemonicsTest, ChangePassword) {
    // With no password stored, the old one's field and label and OK are
    // disabled, and a disabled label's key does nothing.
    const HWND dialog = Open(IDD_CHANGE_PASSWORD, reinterpret_cast<FARPROC>(DLGCHANGEPASSWORD));
    Check(dialog,
          {
              {Qt::Key_O, 0, 0},
              {Qt::Key_A, IDC_NEW_PASSWORD, 0},
              {Qt::Key_R, IDC_RETYPE_PASSWORD, 0},
              {Qt::Key_H, 0, IDC_PASSWORD_HELP},
          },
          IDC_CANCEL);
}

}  // namespace
}  // namespace config_test
