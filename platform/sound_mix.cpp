/*
 * Turns a volume level into a gain and copies scaled samples into a buffer, with position carrying
 * the place from one call to the next.
 */
#include "platform/sound_mix.h"

#include <algorithm>
#include <array>

namespace platform {

float GainOfLevel(int level) {
    static constexpr std::array<float, kFullLevel + 1> kGains = {0.0f, 0.1f, 0.2f,
                                                                 0.4f, 0.7f, 1.0f};
    return kGains[std::size_t(std::clamp(level, 0, kFullLevel))];
}

void MixLooped(std::span<const float> source, std::size_t& position, bool repeat, float gain,
               std::span<float> out) {
    std::size_t done = 0;
    // Without the empty test, a repeating empty source would loop here forever.
    while (done < out.size() && !source.empty()) {
        if (position >= source.size()) {
            if (!repeat)
                break;
            position = 0;
        }
        // With 10 samples, position 8 and 5 wanted, a repeating source gives runs of 2 and 3.
        const std::size_t run = std::min(out.size() - done, source.size() - position);
        for (std::size_t i = 0; i < run; ++i)
            out[done + i] = std::clamp(source[position + i] * gain, -1.0f, 1.0f);
        done += run;
        position += run;
    }
    std::fill(out.begin() + std::ptrdiff_t(done), out.end(), 0.0f);
}

}  // namespace platform
