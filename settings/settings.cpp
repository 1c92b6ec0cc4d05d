/*
 * Fills the settings globals from the settings section of the file. Most key names are themselves
 * string resources, loaded just before the value they name is read. Sound comes last because its
 * values depend on what the wave device offers.
 */
#include "settings/settings.h"

#include <algorithm>

#include "platform/companion.h"
#include "resources/string_ids.h"
#include "settings/program.h"
#include "settings/resource_texts.h"
#include "settings/wait_table.h"
#include "win16/kernel/profile.h"
#include "win16/kernel/string_resource.h"

using namespace resources;

std::int16_t PasswordOn = 0;
std::int16_t BlackBackground = 0;
std::int16_t WaitSeconds = 0;
std::int16_t RandomEffects = 0;
std::int16_t SoundOn = 0;
std::int16_t Volume = 0;
char SoundFile[256] = "";

namespace {

std::int16_t ReadNumber(UINT key_string, int default_value) {
    char key[KeyNameSize];
    LoadString(ProgramInstance, key_string, key, sizeof key);
    return static_cast<std::int16_t>(
        GetPrivateProfileInt(SettingsSection, key, default_value, SettingsFile));
}

}  // namespace

void LoadSettings() {
    PasswordOn = static_cast<std::int16_t>(
        GetPrivateProfileInt(SettingsSection, PasswordOnKey, 0, SettingsFile));
    BlackBackground = ReadNumber(IDS_BLACK_BACKGROUND_KEY, 1);

    char key[KeyNameSize];
    char label[WaitLabelSize];
    LoadString(ProgramInstance, IDS_WAIT_KEY, key, sizeof key);
    GetPrivateProfileString(SettingsSection, key, "", label, sizeof label, SettingsFile);
    // The file holds a label, not a number: the label of step 3 gives 30 seconds, and an unknown
    // or missing one falls to step 0, which is 0 seconds.
    WaitSeconds = WaitTable[FindWaitStep(label)].seconds;

    RandomEffects = ReadNumber(IDS_RANDOM_EFFECTS_KEY, 0);

    // Cleared before the device check, so that the early return leaves sound off.
    SoundOn = 0;
    Volume = 0;
    if (PxWaveAvailable() == 0)
        return;

    LoadString(ProgramInstance, IDS_SOUND_FILE_KEY, key, sizeof key);
    GetPrivateProfileString(SettingsSection, key, "", SoundFile, sizeof SoundFile, SettingsFile);
    // Without a file name the stored switch is not read, and SoundOn stays 0.
    if (SoundFile[0] != 0)
        SoundOn = ReadNumber(IDS_SOUND_ON_KEY, 0);

    // The level is a gain of our own: a stored value outside 0..5 is held to
    // the nearest level rather than handed on.
    Volume = std::clamp<std::int16_t>(ReadNumber(IDS_VOLUME_KEY, 3), 0, MaxVolume);
    // Without volume control, levels 2 to 5 become 1, while 0 stays off.
    if (PxVolumeAvailable() == 0 && Volume != 0)
        Volume = 1;
}
