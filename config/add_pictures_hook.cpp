/*
 * Handles the messages of the add-pictures dialog, where the user selects files and an effect for
 * them. Opening it fills the effect box; OK goes to Confirm, which limits the selection to the
 * room left in the list, has SelectionFits test those files, and only then appends them and closes
 * the dialog. A refused file or a cancelled prompt leaves the dialog open with the list unchanged.
 * The list is reached through AddTarget, which AddPictures sets before the dialog runs and clears
 * afterwards.
 */
#include <string>
#include <vector>

#include "config/add_pictures.h"
#include "config/current_directory_path.h"
#include "config/dialog_text.h"
#include "platform/companion.h"
#include "resources/dialog_ids.h"
#include "settings/program.h"
#include "win16/user/dialog.h"
#include "win16/user/far_pointer.h"
#include "win16/user/message_box.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"

namespace {

constexpr WORD kHelpContext = 10;

LRESULT Files(HWND dialog, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessage(dialog, resources::IDC_FILES, message, wParam, lParam);
}

// Adds the names in effect order, the random choice last, because SelectionFits reads the selected
// row number as an Effect.
void FillEffects(HWND dialog) {
    for (Effect effect = 0; effect <= EffectRandom; ++effect) {
        char name[82];
        LoadEffectName(effect, name, sizeof name);
        const win16::ScopedFarAddress address(name);
        SendDlgItemMessage(dialog, resources::IDC_EFFECT, CB_ADDSTRING, 0, address.value());
    }
    SendDlgItemMessage(dialog, resources::IDC_EFFECT, CB_SETCURSEL, EffectRandom, 0);
}

std::string RefusalText(EntryFit fit, const char* name) {
    const char* reason = "";
    switch (fit) {
        case EntryFit::TooLong:
            reason = "パス名が長すぎるため、次のファイルは登録できません。";
            break;
        case EntryFit::Comma:
            reason = "ファイル名にコンマ(,)が含まれているため、次のファイルは登録できません。";
            break;
        default:
            reason =
                "ファイル名に登録できない文字が含まれているため、次のファイルは登録できません。";
            break;
    }
    // Only the reason goes through DialogText; the name came from the list box and is joined as it
    // is.
    return DialogText(reason) + "\n" + name;
}

// Whether every one of the first n selected files makes an entry that reads
// back whole; tells the user of the first that does not. Nothing is appended
// until all of them do.
bool SelectionFits(HWND dialog, LRESULT n) {
    const LRESULT selected = Files(dialog, LB_GETSELCOUNT);
    // Nothing to test counts as fitting. With a full list n is 0, and Confirm goes on to its
    // question about the limit.
    if (selected <= 0 || n <= 0)
        return true;
    // LB_GETSELITEMS fills in 16-bit row numbers, hence short. The buffer has room for the whole
    // selection although only the first n rows are tested.
    std::vector<short> rows(static_cast<std::size_t>(selected));
    const win16::ScopedFarAddress rows_address(rows.data());
    Files(dialog, LB_GETSELITEMS, static_cast<WPARAM>(selected), rows_address.value());
    const LRESULT choice = SendDlgItemMessage(dialog, resources::IDC_EFFECT, CB_GETCURSEL, 0, 0);
    const bool random = choice == CB_ERR || choice >= EffectRandom;
    for (LRESULT i = 0; i < n && i < selected; ++i) {
        const auto row = static_cast<WPARAM>(rows[static_cast<std::size_t>(i)]);
        const LRESULT length = Files(dialog, LB_GETTEXTLEN, row);
        if (length < 0)
            continue;
        // One byte more than the length, for the terminator LB_GETTEXT writes; the resize below
        // drops it again.
        std::string name(static_cast<std::size_t>(length) + 1, '\0');
        const win16::ScopedFarAddress name_address(name.data());
        Files(dialog, LB_GETTEXT, row, name_address.value());
        name.resize(static_cast<std::size_t>(length));
        char path[256];
        // Stays TooLong when the name does not fit the 256 bytes with its terminator or no full
        // path can be made.
        EntryFit fit = EntryFit::TooLong;
        if (name.size() < sizeof path && CurrentDirectoryPath(name.c_str(), path)) {
            // A random effect may be any of them: the longest name must fit.
            fit = EntryFit::Fits;
            // With effect 3 chosen the range is 3 up to 4, a single check; for random it is 0 up
            // to EffectCount. The first misfit ends the loop and is kept in fit.
            for (Effect effect = random ? 0 : static_cast<Effect>(choice);
                 fit == EntryFit::Fits && effect < (random ? EffectCount : choice + 1); ++effect)
                fit = CheckEntry(path, effect);
        }
        if (fit != EntryFit::Fits) {
            ShowProductMessage(dialog, RefusalText(fit, name.c_str()), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    return true;
}

// Returns 1 on every path, which marks OK as handled, so the file dialog does not act on it
// itself.
UINT Confirm(HWND dialog) {
    const LRESULT n = Files(dialog, LB_GETSELCOUNT);
    if (n <= 0) {
        ShowProductMessage(dialog, DialogText("イメージファイルがひとつも選択されていません。"),
                           MB_OK | MB_ICONEXCLAMATION);
        return 1;
    }
    const int records = AddTarget != nullptr ? AddTarget->Count() : 0;
    // With 490 records and 20 files selected, 510 exceeds 499, so 9 are taken. Only those are
    // tested, so an unfit name past the limit does not block the rest.
    const LRESULT taken = n + records > MaxPictures ? MaxPictures - records : n;
    if (!SelectionFits(dialog, taken))
        return 1;
    if (n + records > MaxPictures &&
        ShowProductMessage(dialog,
                           DialogText("イメージファイルの個数が最大登録数の499を越えています。\n"
                                      "すべて登録できませんが、よろしいでしょうか。"),
                           MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL)
        return 1;
    // Runs before EndDialog, while the dialog still holds the selection.
    AppendSelectedFiles(dialog);
    EndDialog(dialog, 1);
    return 1;
}

// Registers the message on the first call and keeps the number, so ProductName must be loaded by
// then.
UINT HelpMessageOf() {
    static const UINT help = RegisterWindowMessage(ProductName);
    return help;
}

}  // namespace

UINT PVXSETBITMAPSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        FillEffects(dialog);
        return 1;
    }
    if (message == WM_COMMAND) {
        switch (static_cast<int>(wParam)) {
            case IDOK:
                return Confirm(dialog);
            case resources::IDC_HELP_BUTTON:
                PxHelp(dialog, 0, kHelpContext);
                return 0;
            case resources::IDC_SELECT_ALL: {
                // The box's present state decides: checked selects every file, unchecked clears
                // them all.
                const LRESULT state =
                    SendDlgItemMessage(dialog, resources::IDC_SELECT_ALL, BM_GETCHECK, 0, 0);
                // 0xFFFF is -1 as a 16-bit index, which LB_SETSEL takes to mean all rows.
                Files(dialog, LB_SETSEL, state != 0 ? TRUE : FALSE, MAKELONG(0xFFFF, 0));
                return 0;
            }
            case resources::IDC_FILES:
                // In the 16-bit WM_COMMAND layout the notification code is the high word of
                // lParam, and wParam is the control's id alone.
                if (HIWORD(static_cast<DWORD>(lParam)) == LBN_SELCHANGE) {
                    const LRESULT count = Files(dialog, LB_GETCOUNT);
                    // Keeps the box true to the list: with 12 files it is checked at 12 selected
                    // and cleared at 11.
                    CheckDlgButton(dialog, resources::IDC_SELECT_ALL,
                                   count == Files(dialog, LB_GETSELCOUNT) ? 1 : 0);
                }
                return 0;
            default:
                return 0;
        }
    }
    // The name is tested before HelpMessageOf is called, so an empty one is never registered and
    // kept. Message 0 is ruled out because a failed registration returns 0.
    if (message != 0 && ProductName[0] != 0 && message == HelpMessageOf())
        PxHelp(dialog, 0, kHelpContext);
    return 0;
}
