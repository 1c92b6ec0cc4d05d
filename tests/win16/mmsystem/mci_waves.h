#pragma once

// Waves for the MCI tests: a ramp whose every frame is told apart, so what
// reached the device shows which frames were played.

#include <cstdint>
#include <vector>

#include "tests/platform/sound_wave_files.h"

namespace mci_test {

inline constexpr int kRate = 8000;

// The value of ramp frame i: never 0, which is silence.
inline std::int16_t RampValue(int i) {
    return std::int16_t(i + 1);
}

// frames of mono 16-bit at kRate.
inline std::vector<char> RampWave(int frames) {
    std::vector<char> data;
    for (int i = 0; i < frames; ++i)
        sound_test::PutWord(data, std::uint16_t(RampValue(i)), 2);
    return sound_test::Wave(1, 1, kRate, 16, data);
}

}  // namespace mci_test
