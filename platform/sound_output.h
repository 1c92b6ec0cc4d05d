#pragma once

// What the volume calls and the tests ask of sound playback.

namespace platform {

// The level (0..kFullLevel) every sound plays at, now and from here on; it
// takes effect within one device buffer. Full before anything sets it.
void SetOutputLevel(int level);
int OutputLevel();

// Whether a sound is playing: a device is open and fed.
bool SoundPlaying();

}  // namespace platform
