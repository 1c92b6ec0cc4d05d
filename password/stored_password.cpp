#include "password/stored_password.h"

#include "settings/resource_texts.h"
#include "win16/kernel/profile.h"
#include "win16/kernel/text.h"

void ReadStoredPassword(char (&buffer)[kPasswordBufferSize]) {
    GetPrivateProfileString(PasswordSection, PasswordKey, "", buffer, kPasswordBufferSize,
                            SettingsFile);
}

BOOL WriteStoredPassword(LPCSTR scrambled) {
    char before[kPasswordBufferSize];
    ReadStoredPassword(before);
    if (!WritePrivateProfileString(PasswordSection, PasswordKey, scrambled, SettingsFile))
        return FALSE;
    // A scramble byte the file trims or cuts (a blank at either end) would
    // lock the user out with a password nobody can type.
    char stored[kPasswordBufferSize];
    ReadStoredPassword(stored);
    if (lstrcmp(stored, scrambled) == 0)
        return TRUE;
    WritePrivateProfileString(PasswordSection, PasswordKey, before, SettingsFile);
    return FALSE;
}
