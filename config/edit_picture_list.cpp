#include <cstdio>
#include <string>
#include <vector>

#include "config/config_dialog.h"
#include "config/fixed_text.h"
#include "config/picture_list_dialog.h"
#include "resources/dialog_ids.h"
#include "settings/program.h"
#include "win16/user/user.h"

namespace {

constexpr char kNotStoredText[] = "画面の設定を保存できませんでした。";
// Followed by the numbers of the pictures left out.
constexpr char kLeftOutText[] =
    "次のイメージは名前を設定ファイルに書けないため、一覧に入れませんでした:";

void Tell(HWND owner, const std::string& text) {
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(owner, text.c_str(), ProductName, MB_OK | MB_ICONEXCLAMATION);
}

// A store that failed, or left pictures out, says so: the user must not
// believe that the list on the screen is the stored one.
void Store(HWND owner, const ResultList& result) {
    std::vector<int> refused;
    const int outcome = SavePictureList(result.list, &refused);
    if (outcome < 0) {
        Tell(owner, FixedText(kNotStoredText));
    } else if (outcome > 0) {
        std::string text = FixedText(kLeftOutText);
        for (const int number : refused)
            text += " " + std::to_string(number);
        Tell(owner, text);
    }
}

}  // namespace

int EditPictureList(HWND dialog) {
    ResultList result;
    const auto procedure = MakeProcInstance(PVXSETIMAGESDLGPROC, ProgramInstance);
    int ended = -1;
    {
        const win16::ScopedFarAddress address(&result);
        ended = DialogBoxParam(ProgramInstance, MAKEINTRESOURCE(resources::IDD_PICTURE_LIST),
                               dialog, reinterpret_cast<FARPROC>(procedure), address.value());
    }
    FreeProcInstance(procedure);
    // Only rows collected whole are stored: an empty list left by a failure
    // never replaces the user's pictures.
    if (ended == IDOK && result.filled)
        Store(dialog, result);
    ReleaseResultList(result);
    return ended;
}
