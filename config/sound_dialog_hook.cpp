/*
 * Adds a volume slider, a preview button and a remembered selection to the file dialog, as its
 * hook. DialogVolume is the working level, loaded from Volume at the start and copied back only on
 * OK, while PreviewActive decides what the button and slider offer. The hook sees messages before
 * the dialog does: a result of 0 lets the dialog's own handling follow, 1 suppresses it. Work that
 * needs a freshly filled file list is therefore posted as ReselectSoundName instead of being done
 * on the spot.
 */
#include "config/current_directory_path.h"
#include "config/dialog_text.h"
#include "config/sound_dialog.h"
#include "platform/companion.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"
#include "settings/program.h"
#include "settings/settings.h"
#include "win16/kernel/string_resource.h"
#include "win16/kernel/text.h"
#include "win16/mmsystem/mmsystem.h"
#include "win16/user/dialog.h"
#include "win16/user/far_pointer.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/scroll_position.h"
#include "win16/user/window.h"

using namespace resources;

std::int16_t DialogVolume = 0;
// 1 from a successful StartPreview until the preview is stopped or reports its end.
std::int16_t PreviewActive = 0;
char RememberedSoundName[256] = "";

namespace {

constexpr WORD kHelpContext = 7;
constexpr WORD CBN_DBLCLK = 2;
constexpr WORD CBN_EDITUPDATE = 6;
constexpr WORD CBN_SELENDOK = 9;

// Registered on the first call and kept, since the number for a given name stays the same
// throughout the session.
UINT HelpMessageOf() {
    static const UINT help = RegisterWindowMessage(ProductName);
    return help;
}

// The preview button and the slider as PreviewActive has them.
void ShowPreviewState(HWND dialog) {
    SetDlgItemText(dialog, IDC_PREVIEW,
                   DialogText(PreviewActive ? "停止(&T)" : "再生(&T)").c_str());
    // A preview takes its level once, when it starts, so the slider is disabled while it plays.
    EnableWindow(GetDlgItem(dialog, IDC_VOLUME_SLIDER), PreviewActive ? FALSE : TRUE);
}

void EndPreview() {
    if (PreviewActive) {
        StopPreview();
        PreviewActive = 0;
    }
}

void TogglePreview(HWND dialog) {
    char path[256];
    // Starts only when nothing plays and the level is above 0. The path is built before
    // StartPreview runs, and if either step fails PreviewActive stays 0 and the button goes on
    // offering to play.
    if (!PreviewActive && DialogVolume > 0) {
        if (BuildSoundPath(dialog, path) == 0 && StartPreview(dialog, path, DialogVolume) == 0)
            PreviewActive = 1;
    } else {
        StopPreview();
        PreviewActive = 0;
    }
    ShowPreviewState(dialog);
}

void RememberSelection(HWND dialog) {
    const LRESULT row = SendDlgItemMessage(dialog, IDC_FILES, LB_GETCURSEL, 0, 0);
    // Without a selection, LB_ERR is handed on as the length, so the one test below covers both
    // failures.
    const LRESULT length =
        row == LB_ERR ? LB_ERR : SendDlgItemMessage(dialog, IDC_FILES, LB_GETTEXTLEN, row, 0);
    // A name of 255 characters still fits with its terminator; one of 256 is refused. The name
    // remembered earlier then stays, and the preview button is disabled.
    if (length < 0 || length >= static_cast<LRESULT>(sizeof RememberedSoundName)) {
        EnableWindow(GetDlgItem(dialog, IDC_PREVIEW), FALSE);
        return;
    }
    const win16::ScopedFarAddress address(RememberedSoundName);
    SendDlgItemMessage(dialog, IDC_FILES, LB_GETTEXT, static_cast<WPARAM>(row), address.value());
    EnableWindow(GetDlgItem(dialog, IDC_PREVIEW), TRUE);
}

// Looks for the remembered name from the first row down, ignoring case, and stops at the first
// match. Names too long for the buffer are passed over.
void Reselect(HWND dialog) {
    const LRESULT count = SendDlgItemMessage(dialog, IDC_FILES, LB_GETCOUNT, 0, 0);
    bool selected = false;
    for (LRESULT row = 0; row < count && !selected; ++row) {
        const LRESULT length =
            SendDlgItemMessage(dialog, IDC_FILES, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
        char name[256];
        if (length < 0 || length >= static_cast<LRESULT>(sizeof name))
            continue;
        const win16::ScopedFarAddress address(name);
        SendDlgItemMessage(dialog, IDC_FILES, LB_GETTEXT, static_cast<WPARAM>(row),
                           address.value());
        if (lstrcmpi(name, RememberedSoundName) == 0) {
            // LB_SETCURSEL sends no LBN_SELCHANGE, so RememberSelection does not run and the
            // button has to be updated below.
            SendDlgItemMessage(dialog, IDC_FILES, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
            selected = true;
        }
    }
    // During a preview the button is the way to stop it, so it stays enabled whatever the list
    // shows.
    if (!PreviewActive)
        EnableWindow(GetDlgItem(dialog, IDC_PREVIEW), selected ? TRUE : FALSE);
}

UINT Command(HWND dialog, int id, WORD code) {
    switch (id) {
        case IDC_OK: {
            EndPreview();
            char path[256];
            // With no usable path nothing is stored, and the result 1 keeps the dialog open.
            if (BuildSoundPath(dialog, path) != 0)
                return 1;
            lstrcpyn(SoundFile, path, sizeof SoundFile);
            Volume = DialogVolume;
            // The hook ends the dialog itself, and the 1 returned next keeps the dialog's own OK
            // handling from running as well.
            EndDialog(dialog, 1);
            return 1;
        }
        case IDC_CANCEL:
            EndPreview();
            return 0;
        case IDC_HELP_BUTTON:
            PxHelp(dialog, 0, kHelpContext);
            return 0;
        case IDC_PREVIEW:
            TogglePreview(dialog);
            return 0;
        case IDC_FILES:
            if (code == LBN_SELCHANGE)
                RememberSelection(dialog);
            return 0;
        case IDC_DIRECTORIES:
            // Posted, not called: the dialog changes directory and refills the file list only
            // after this hook has returned, and the search must see the new names.
            if (code == LBN_DBLCLK &&
                SendDlgItemMessage(dialog, IDC_DIRECTORIES, LB_GETCURSEL, 0, 0) != LB_ERR)
                PostMessage(dialog, ReselectSoundName, 0, 0);
            return 0;
        case IDC_DRIVES:
            if (code == CBN_SELCHANGE || code == CBN_DBLCLK || code == CBN_EDITUPDATE ||
                code == CBN_SELENDOK)
                PostMessage(dialog, ReselectSoundName, 0, 0);
            return 0;
        default:
            return 0;
    }
}

}  // namespace

UINT SSSETSOUNDDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            DialogVolume = Volume;
            // When PxVolumeAvailable() gives 0, the slider has just the positions 0 and 1.
            PxSliderInit(dialog, IDC_VOLUME_SLIDER, 0, PxVolumeAvailable() ? MaxVolume : 1,
                         DialogVolume);
            ShowVolumeLabel(dialog, DialogVolume);
            PostMessage(dialog, ReselectSoundName, 0, 0);
            return 1;
        case WM_COMMAND:
            // In 16-bit Windows wParam is the control's id, and the high word of lParam is the
            // notification code.
            return Command(dialog, static_cast<int>(wParam), HIWORD(static_cast<DWORD>(lParam)));
        case WM_HSCROLL: {
            const HWND slider = HIWORD(static_cast<DWORD>(lParam));
            if (GetDlgCtrlID(slider) == IDC_VOLUME_SLIDER) {
                PxSliderScroll(dialog, wParam, slider,
                               static_cast<short>(LOWORD(static_cast<DWORD>(lParam))));
                // Read back from the control, so the level is the position the slider really took.
                DialogVolume = static_cast<std::int16_t>(GetScrollPos(slider, SB_CTL));
                ShowVolumeLabel(dialog, DialogVolume);
            }
            return 0;
        }
        case MM_MCINOTIFY:
            // A play that ends by itself leaves the device open and the volume changed;
            // StopPreview closes the one and restores the other.
            StopPreview();
            PreviewActive = 0;
            ShowPreviewState(dialog);
            return 0;
        case ReselectSoundName:
            Reselect(dialog);
            return 0;
        default:
            // A registered message number is known only at run time, so it cannot be a case label.
            if (ProductName[0] != 0 && message == HelpMessageOf())
                PxHelp(dialog, 0, kHelpContext);
            return 0;
    }
}

void ShowVolumeLabel(HWND dialog, int level) {
    char name[64];
    LoadString(ProgramInstance, IDS_VOLUME_KEY, name, sizeof name);
    char text[96];
    if (level == 0)
        wsprintf(text, "%s(&S):OFF", name);
    else
        wsprintf(text, "%s(&S):%d", name, level);
    SetWindowText(GetDlgItem(dialog, IDC_VOLUME_LABEL), text);
}

int BuildSoundPath(HWND dialog, char (&path)[256]) {
    path[0] = 0;
    const LRESULT row = SendDlgItemMessage(dialog, IDC_FILES, LB_GETCURSEL, 0, 0);
    if (row == LB_ERR)
        return 1;
    const LRESULT length =
        SendDlgItemMessage(dialog, IDC_FILES, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    char name[256];
    if (length < 0 || length >= static_cast<LRESULT>(sizeof name))
        return 1;
    const win16::ScopedFarAddress address(name);
    SendDlgItemMessage(dialog, IDC_FILES, LB_GETTEXT, static_cast<WPARAM>(row), address.value());
    // The list holds bare file names, so the current directory supplies the rest of the path.
    return CurrentDirectoryPath(name, path) ? 0 : 1;
}
