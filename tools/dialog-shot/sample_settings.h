#pragma once

// A settings file for the pictures: a wait time, a background and a short
// picture list, so that every control shows something.

#include <string>

// Writes mirtea.ini into the settings directory of config_home; false when
// it cannot be written.
bool WriteSampleSettings(const std::string& config_home);
