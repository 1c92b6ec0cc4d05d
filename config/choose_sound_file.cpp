#include <string>

#include "config/dialog_text.h"
#include "config/sound_dialog.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"
#include "settings/program.h"
#include "settings/resource_texts.h"
#include "settings/settings.h"
#include "win16/commdlg/commdlg.h"
#include "win16/kernel/directories.h"
#include "win16/kernel/global_memory.h"
#include "win16/kernel/profile.h"
#include "win16/kernel/string_resource.h"
#include "win16/kernel/text.h"
#include "win16/user/proc_instance.h"

namespace {

// The directory of SoundFile in dir, its name remembered; the home directory
// with nothing remembered when SoundFile names none.
void StartingPlace(char (&dir)[256]) {
    lstrcpyn(dir, SoundFile, sizeof dir);
    if (LPSTR slash = AnsiStrRChr(dir, '/')) {
        lstrcpyn(RememberedSoundName, slash + 1, sizeof RememberedSoundName);
        // A file in the root keeps "/" as its directory.
        slash[slash == dir ? 1 : 0] = 0;
    }
    if (dir[0] == 0) {
        GetWindowsDirectory(dir, sizeof dir);
        RememberedSoundName[0] = 0;
    }
}

std::string SoundFilter() {
    char text[256];
    LoadString(ProgramInstance, resources::IDS_SOUND_FILTER, text, sizeof text);
    std::string filter = text;
    for (char& c : filter)
        if (c == '|')
            c = '\0';
    return filter + '\0';
}

}  // namespace

int ChooseSoundFile(HWND owner) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(OPENFILENAME));
    auto* request = static_cast<OPENFILENAME*>(GlobalLock(block));
    if (request == nullptr) {
        if (block != 0)
            GlobalFree(block);
        return 1;
    }
    char initial_dir[256];
    StartingPlace(initial_dir);
    const std::string filter = SoundFilter();
    char file[256] = "";
    char file_title[256] = "";
    const std::string title = DialogText("サウンドファイルの選択");
    const auto hook = MakeProcInstance(SSSETSOUNDDLGPROC, ProgramInstance);

    request->lStructSize = sizeof(OPENFILENAME);
    request->hwndOwner = owner;
    request->hInstance = ProgramInstance;
    request->lpstrFilter = filter.c_str();
    request->nFilterIndex = 1;
    request->lpstrFile = file;
    request->nMaxFile = sizeof file;
    request->lpstrFileTitle = file_title;
    request->nMaxFileTitle = sizeof file_title;
    request->lpstrInitialDir = initial_dir;
    request->lpstrTitle = title.c_str();
    request->Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK |
                     OFN_HIDEREADONLY;
    request->lpfnHook = hook;
    request->lpTemplateName = MAKEINTRESOURCE(resources::IDD_SOUND);
    int result = 0;
    if (GetOpenFileName(request)) {
        char key[KeyNameSize];
        LoadString(ProgramInstance, resources::IDS_SOUND_FILE_KEY, key, sizeof key);
        WritePrivateProfileString(SettingsSection, key, SoundFile, SettingsFile);
        result = 1;
    }
    FreeProcInstance(hook);
    GlobalUnlock(block);
    GlobalFree(block);
    return result;
}
