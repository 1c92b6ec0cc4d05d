#pragma once

// A test seam: lets a test decide what PxWaveAvailable and PxVolumeAvailable
// answer, so code that depends on them can be tried on a machine with any
// audio, or none. The program itself never calls it.

#include <optional>

namespace platform {

// A value forces that answer; nullopt gives the real one back. Without a
// volume override, PxVolumeAvailable follows PxWaveAvailable, forced or not.
void OverrideAudioAvailability(std::optional<bool> wave, std::optional<bool> volume);

// Forces the answers for the life of the object and restores the real ones
// after it, so a failing test cannot leak its choice into the next.
class ScopedAudioAvailability {
public:
    ScopedAudioAvailability(std::optional<bool> wave, std::optional<bool> volume) {
        OverrideAudioAvailability(wave, volume);
    }
    ~ScopedAudioAvailability() { OverrideAudioAvailability(std::nullopt, std::nullopt); }
    ScopedAudioAvailability(const ScopedAudioAvailability&) = delete;
    ScopedAudioAvailability& operator=(const ScopedAudioAvailability&) = delete;
};

}  // namespace platform
