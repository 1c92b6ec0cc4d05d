#pragma once

// The settings in memory, filled by LoadSettings from the settings section of
// the settings file. The dialogs change them in memory and store them; the
// show reads them.

#include "win16/kernel/types.h"

extern std::int16_t PasswordOn;
extern std::int16_t BlackBackground;
extern std::int16_t WaitSeconds;
extern std::int16_t RandomEffects;
extern std::int16_t SoundOn;
extern std::int16_t Volume;  // 0 (off) to 5
// The wave file's full path: a stored value's 255 bytes fit whole.
extern char SoundFile[256];

inline constexpr std::int16_t MaxVolume = 5;
// The size of the buffer a key name is loaded into.
inline constexpr int KeyNameSize = 32;

// Called right after LoadResourceTexts. Without wave output, sound stays off
// and Volume 0 whatever the file holds.
void LoadSettings();
