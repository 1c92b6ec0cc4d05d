#pragma once

// A settings file for the pictures: a wait time, a background, a short
// picture list and a sound file, so that every control shows something; and
// a home directory whose folders the file dialogs list.

#include <string>

// Makes home's sample folders of pictures and sounds and writes mirtea.ini
// into the settings directory of config_home, its sound file in home; false
// when one cannot be written.
bool WriteSampleSettings(const std::string& config_home, const std::string& home);
