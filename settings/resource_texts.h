#pragma once

// The texts that name the settings file, its sections and the password keys,
// and the password messages, loaded by LoadResourceTexts. Each buffer has the
// size the program has always given it; a longer text is cut to fit.

#include "win16/kernel/types.h"

extern char PasswordOnKey[22];
extern char SettingsFile[13];
extern char PasswordSection[22];
extern char PasswordKey[16];
extern char PasswordMismatchText[255];
extern char PasswordCaption[30];
extern char OldPasswordWrongText[255];
extern char HelpFileName[13];
extern char HelpNoMemoryText[255];
// A copy of ProductName: every settings access but the unlock check names
// the section through it.
extern char SettingsSection[40];

// Needs ProgramInstance and ProductName.
void LoadResourceTexts();
