#pragma once

// The arithmetic of sound output, apart from any device: the gain of each
// volume level and the samples a looped sound gives the device.

#include <cstddef>
#include <span>

namespace platform {

// The volume levels the settings offer: 0 is silent, kFullLevel plays the
// sound as recorded.
inline constexpr int kFullLevel = 5;

// The factor of level: 0, 0.1, 0.2, 0.4, 0.7, 1.0. Loudness is heard
// roughly logarithmically, so the steps grow towards the top and each level
// sounds about one step louder than the one below. Levels outside 0..5 are
// clamped.
float GainOfLevel(int level);

// Fills out with source from position on, each sample times gain and clipped
// to [-1, 1], and moves position past what it took. With repeat the source
// starts over at its end; without it, and for an empty source, the rest of
// out is silence. A position past the end counts as the end.
void MixLooped(std::span<const float> source, std::size_t& position, bool repeat, float gain,
               std::span<float> out);

}  // namespace platform
