/*
 * Writes the configuration dialog's choices to the settings file inside one transaction. The wait
 * time and the background are read from the dialog's controls; the random-effect, password, sound
 * and volume values come from program-wide variables, which must be up to date before the call.
 * Small helpers load a key's name from the string resources and write its value as text.
 */
#include <cstdio>

#include "config/config_dialog.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"
#include "settings/effect_table.h"
#include "settings/program.h"
#include "settings/resource_texts.h"
#include "settings/settings.h"
#include "settings/wait_table.h"
#include "win16/kernel/profile.h"
#include "win16/kernel/string_resource.h"
#include "win16/user/scroll_position.h"
#include "win16/user/user.h"

using namespace resources;

namespace {

void WriteText(UINT key_string, LPCSTR value) {
    char key[KeyNameSize];
    LoadString(ProgramInstance, key_string, key, sizeof key);
    WritePrivateProfileString(SettingsSection, key, value, SettingsFile);
}

// Eight bytes hold any 16-bit value: "-32768" takes six characters and the terminator. A longer
// number would be cut.
void WriteNumber(LPCSTR key, int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", value);
    WritePrivateProfileString(SettingsSection, key, text, SettingsFile);
}

void WriteNumber(UINT key_string, int value) {
    char key[KeyNameSize];
    LoadString(ProgramInstance, key_string, key, sizeof key);
    WriteNumber(key, value);
}

}  // namespace

BOOL SaveConfigSettings(HWND dialog) {
    // One replace of the file: the seven values land together or not at all.
    win16::ProfileTransaction transaction(SettingsFile);

    // The label's text is stored, not the slider's position: position 0 gives string
    // IDS_WAIT_FIRST, position 2 the second string after it.
    const int position = GetScrollPos(GetDlgItem(dialog, IDC_WAIT_SLIDER), SB_CTL);
    char label[WaitLabelSize];
    LoadString(ProgramInstance, IDS_WAIT_FIRST + static_cast<UINT>(position), label, sizeof label);
    WriteText(IDS_WAIT_KEY, label);

    // Nothing reads it back; it is always the first effect's name.
    char effect[EffectNameSize];
    LoadEffectName(EffectScroll, effect, sizeof effect);
    WriteText(IDS_DEFAULT_EFFECT_KEY, effect);

    WriteNumber(IDS_BLACK_BACKGROUND_KEY, IsDlgButtonChecked(dialog, IDC_BLACK) == 1 ? 1 : 0);
    WriteNumber(IDS_RANDOM_EFFECTS_KEY, RandomEffects);
    WriteNumber(PasswordOnKey, PasswordOn);
    WriteNumber(IDS_SOUND_ON_KEY, SoundOn);
    WriteNumber(IDS_VOLUME_KEY, Volume);
    return transaction.Commit() ? TRUE : FALSE;
}
