/*
 * Lets the user choose the sound file and stores SoundFile in the settings file on OK. The dialog
 * starts in the directory of the present SoundFile, whose name part is kept in
 * RememberedSoundName, and SSSETSOUNDDLGPROC runs as its hook. Cancel gives 0 and writes nothing.
 */
#include <optional>
#include <string>

#include "config/dialog_text.h"
#include "config/file_request.h"
#include "config/sound_dialog.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"
#include "settings/program.h"
#include "settings/resource_texts.h"
#include "settings/settings.h"
#include "win16/commdlg/commdlg.h"
#include "win16/kernel/directories.h"
#include "win16/kernel/profile.h"
#include "win16/kernel/string_resource.h"
#include "win16/kernel/text.h"

namespace {

// The directory of SoundFile in dir, its name remembered; the home directory
// with nothing remembered when SoundFile names none.
void StartingPlace(char (&dir)[256]) {
    lstrcpyn(dir, SoundFile, sizeof dir);
    if (LPSTR slash = AnsiStrRChr(dir, '/')) {
        // "/snd/a.wav" leaves "/snd" in dir and remembers "a.wav". The name is copied before the
        // cut, because for "/a.wav" the terminator lands on the name's first letter.
        lstrcpyn(RememberedSoundName, slash + 1, sizeof RememberedSoundName);
        // A file in the root keeps "/" as its directory.
        slash[slash == dir ? 1 : 0] = 0;
    }
    if (dir[0] == 0) {
        GetWindowsDirectory(dir, sizeof dir);
        RememberedSoundName[0] = 0;
    }
}

// The resource text separates its parts with '|', and the file dialog wants NULs. The NUL added
// here and the one c_str() supplies end the list with an empty text.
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
    char initial_dir[256];
    StartingPlace(initial_dir);
    const std::string filter = SoundFilter();
    const std::string title = DialogText("サウンドファイルの選択");
    const std::optional<BOOL> confirmed = RunFileRequest(
        owner, filter.c_str(), title.c_str(), initial_dir, SSSETSOUNDDLGPROC, resources::IDD_SOUND);
    // No request block could be had, so no dialog appeared; the result is 1 as after OK, but
    // nothing is written.
    if (!confirmed)
        return 1;
    if (!*confirmed)
        return 0;
    char key[KeyNameSize];
    LoadString(ProgramInstance, resources::IDS_SOUND_FILE_KEY, key, sizeof key);
    // RunFileRequest does not hand back the chosen path, so what is stored is SoundFile as it
    // stands once the dialog has ended.
    WritePrivateProfileString(SettingsSection, key, SoundFile, SettingsFile);
    return 1;
}
