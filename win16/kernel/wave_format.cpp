/*
 * Tests channels, rate and sample width in that order, returning the first refusal as text, and
 * sizes device buffers by halving from 4096 frames.
 */
#include "win16/kernel/wave_format.h"

namespace win16 {

std::string WaveFormatRefusal(int rate, int channels, int bits) {
    if (channels < 1 || channels > kMaxWaveChannels)
        return std::to_string(channels) + " channels: only 1 to " +
               std::to_string(kMaxWaveChannels) + " are played";
    if (rate < kMinWaveRate || rate > kMaxWaveRate)
        return "a rate of " + std::to_string(rate) + " Hz: only " + std::to_string(kMinWaveRate) +
               " to " + std::to_string(kMaxWaveRate) + " Hz are played";
    if (bits != 8 && bits != 16 && bits != 32)
        return std::to_string(bits) + " bits a sample: only 8, 16 and 32 are played";
    return {};
}

std::uint16_t WaveBufferFrames(int rate, int most_ms) {
    std::uint16_t frames = 4096;
    // At 22050 Hz and 64 ms the bound is 1411200, so 4096 and 2048 are halved and 1024 stays. At
    // 64 frames halving stops even if that lasts too long.
    while (frames > 64 && std::int64_t(frames) * 1000 > std::int64_t(rate) * most_ms)
        frames = std::uint16_t(frames / 2);
    return frames;
}

}  // namespace win16
