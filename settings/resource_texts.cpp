/*
 * Holds the texts that name the settings file, its sections and keys, and the password and help
 * messages. They start empty and are filled in one pass from the string resources, so code that
 * uses them as names has to run after LoadResourceTexts.
 */
#include "settings/resource_texts.h"

#include "resources/string_ids.h"
#include "settings/program.h"
#include "win16/kernel/string_resource.h"
#include "win16/kernel/text.h"

using namespace resources;

char PasswordOnKey[22] = "";
char SettingsFile[13] = "";
char PasswordSection[22] = "";
char PasswordKey[16] = "";
char PasswordMismatchText[255] = "";
char PasswordCaption[30] = "";
char OldPasswordWrongText[255] = "";
char HelpFileName[13] = "";
char HelpNoMemoryText[255] = "";
char SettingsSection[40] = "";

void LoadResourceTexts() {
    LoadString(ProgramInstance, IDS_PASSWORD_ON_KEY, PasswordOnKey, sizeof PasswordOnKey);
    LoadString(ProgramInstance, IDS_SETTINGS_FILE, SettingsFile, sizeof SettingsFile);
    LoadString(ProgramInstance, IDS_PASSWORD_SECTION, PasswordSection, sizeof PasswordSection);
    LoadString(ProgramInstance, IDS_PASSWORD_KEY, PasswordKey, sizeof PasswordKey);
    LoadString(ProgramInstance, IDS_PASSWORD_MISMATCH, PasswordMismatchText,
               sizeof PasswordMismatchText);
    LoadString(ProgramInstance, IDS_PASSWORD_CAPTION, PasswordCaption, sizeof PasswordCaption);
    LoadString(ProgramInstance, IDS_OLD_PASSWORD_WRONG, OldPasswordWrongText,
               sizeof OldPasswordWrongText);
    LoadString(ProgramInstance, IDS_HELP_FILE, HelpFileName, sizeof HelpFileName);
    LoadString(ProgramInstance, IDS_HELP_NO_MEMORY, HelpNoMemoryText, sizeof HelpNoMemoryText);
    // This one is copied from ProductName rather than loaded, so ProductName must already be
    // filled. Both arrays have 40 bytes, so nothing is cut.
    lstrcpyn(SettingsSection, ProductName, sizeof SettingsSection);
}
