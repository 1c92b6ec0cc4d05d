#pragma once

// What the volume calls, the list tool and the tests ask of sound playback.

#include <string>

namespace platform {

// The level (0..kFullLevel) every sound plays at, now and from here on; it
// takes effect within one device buffer. Full before anything sets it.
void SetOutputLevel(int level);
int OutputLevel();

// Whether a sound is playing: a device is open and fed.
bool SoundPlaying();

// Empty when the file at fs_path (a file-system path) reads as a wave the
// show plays; otherwise why not. No sound device is needed: the file is only
// read, with the checks and limits playing it has.
std::string WaveFileRefusal(const std::string& fs_path);

}  // namespace platform
