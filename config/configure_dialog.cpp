#include "config/config_dialog.h"

#include "config/fixed_text.h"
#include "config/sound_dialog.h"
#include "config/title_picture.h"
#include "password/change_password.h"
#include "platform/companion.h"
#include "resources/dialog_ids.h"
#include "settings/program.h"
#include "settings/resource_texts.h"
#include "settings/settings.h"
#include "win16/kernel/profile.h"
#include "win16/user/user.h"

using namespace resources;

namespace {

// The check boxes' captions, by their flag.
constexpr const char* kSwitchCaptions[2] = {"OFF", "ON"};

constexpr char kSaveFailedText[] = "設定を保存できませんでした。";

std::int16_t AsFlag(std::int16_t value) {
    return value != 0 ? 1 : 0;
}

// A check box, its flag, its caption and its partner button change together.
void ShowSwitch(HWND dialog, int box, std::int16_t flag, int partner) {
    CheckDlgButton(dialog, box, static_cast<UINT>(flag));
    EnableWindow(GetDlgItem(dialog, partner), flag == 1);
    SetDlgItemText(dialog, box, kSwitchCaptions[flag]);
}

void ToggleSwitch(HWND dialog, int box, std::int16_t& flag, int partner) {
    flag = flag != 0 ? 0 : 1;
    CheckDlgButton(dialog, box, static_cast<UINT>(flag));
    EnableWindow(GetDlgItem(dialog, partner), flag == 1);
    // The caption changes with no focus anywhere, so no focus mark is drawn
    // over the old text, and the box then takes the focus back.
    SetFocus(0);
    SetDlgItemText(dialog, box, kSwitchCaptions[flag]);
    SetFocus(GetDlgItem(dialog, box));
}

void InitDialog(HWND dialog) {
    LoadResourceTexts();
    LoadSettings();
    InitWaitSlider(dialog);
    // Another number stored for a switch shows, and is stored, as on.
    PasswordOn = AsFlag(PasswordOn);
    ShowSwitch(dialog, IDC_PASSWORD_ON, PasswordOn, IDC_PASSWORD_SET);
    if (PxWaveAvailable() == 0)
        EnableWindow(GetDlgItem(dialog, IDC_SOUND_ON), FALSE);
    SoundOn = AsFlag(SoundOn);
    ShowSwitch(dialog, IDC_SOUND_ON, SoundOn, IDC_SOUND_SET);
}

// OK also becomes the default button again, whatever the sub-dialog left.
void FocusOk(HWND dialog) {
    SendMessage(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(GetDlgItem(dialog, IDC_OK)), 1);
}

void ChangePassword(HWND dialog) {
    const auto procedure = MakeProcInstance(DLGCHANGEPASSWORD, ProgramInstance);
    DialogBox(ProgramInstance, MAKEINTRESOURCE(IDD_CHANGE_PASSWORD), dialog,
              reinterpret_cast<FARPROC>(procedure));
    FreeProcInstance(procedure);
    FocusOk(dialog);
}

// Ends the dialog only once its settings are in the file: a write that
// failed says so and leaves the dialog open to try again or cancel.
void Confirm(HWND dialog) {
    if (!SaveConfigSettings(dialog)) {
        MessageBeep(MB_ICONEXCLAMATION);
        MessageBox(dialog, FixedText(kSaveFailedText).c_str(), ProductName,
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(dialog, IDOK);
    PxDetach(ProgramInstance);
}

}  // namespace

int PrepareConfigDialog(HINSTANCE instance) {
    PxAttach(ProgramInstance);
    (void)RegisterTitlePictureClass(instance);
    return 1;
}

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // A registered number, so it cannot be a case of the switch.
    if (HelpMessage != 0 && message == HelpMessage) {
        PxHelp(dialog, 0, 5);
        return FALSE;
    }
    switch (message) {
        case WM_INITDIALOG:
            InitDialog(dialog);
            return TRUE;
        case WM_COMMAND:
            // Every notification of these controls acts.
            switch (static_cast<int>(wParam)) {
                case IDC_OK:
                    Confirm(dialog);
                    return TRUE;
                case IDC_CANCEL:
                    EndDialog(dialog, IDCANCEL);
                    PxDetach(ProgramInstance);
                    return TRUE;
                case IDC_PICTURES:
                    EditPictureList(dialog);
                    return FALSE;
                case IDC_PASSWORD_ON:
                    ToggleSwitch(dialog, IDC_PASSWORD_ON, PasswordOn, IDC_PASSWORD_SET);
                    return FALSE;
                case IDC_SOUND_ON:
                    ToggleSwitch(dialog, IDC_SOUND_ON, SoundOn, IDC_SOUND_SET);
                    return FALSE;
                case IDC_PASSWORD_SET:
                    ChangePassword(dialog);
                    return FALSE;
                case IDC_SOUND_SET:
                    (void)ChooseSoundFile(dialog);
                    FocusOk(dialog);
                    return FALSE;
                case IDC_HELP_BUTTON:
                    PxHelp(dialog, 0, 5);
                    return FALSE;
                default:
                    return FALSE;
            }
        case WM_HSCROLL: {
            const auto slider = static_cast<HWND>(HIWORD(static_cast<DWORD>(lParam)));
            if (GetDlgCtrlID(slider) != IDC_WAIT_SLIDER)
                return FALSE;
            PxSliderScroll(dialog, static_cast<WORD>(wParam), slider,
                           static_cast<short>(LOWORD(static_cast<DWORD>(lParam))));
            ShowWaitLabel(dialog);
            return FALSE;
        }
        default:
            return FALSE;
    }
}
