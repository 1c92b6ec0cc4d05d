#pragma once

// The wave shapes the program plays, shared by every path that opens a sound
// device: outside them no device plays sanely, and at 1 Hz one device buffer
// lasts half an hour, which stopping the sound would wait out.

#include <cstdint>
#include <string>

namespace win16 {

inline constexpr int kMinWaveRate = 4000;
inline constexpr int kMaxWaveRate = 192000;
inline constexpr int kMaxWaveChannels = 8;
// A device is fed at least this often, so stopping a sound, which waits for
// the buffer under way, never takes longer.
inline constexpr int kMaxWaveBufferMilliseconds = 64;

// Empty when a wave of rate, channels and bits per sample can be played;
// otherwise why not, in a few words: "a rate of 1 Hz: only 4000 to 192000
// Hz are played".
std::string WaveFormatRefusal(int rate, int channels, int bits);

// The largest power of two of sample frames (64 to 4096) that lasts no
// longer than most_ms at rate. Closing a device waits for the buffer under
// way and then two more for the sound to drain, so the bound sets how long
// a stop takes: about three times most_ms.
std::uint16_t WaveBufferFrames(int rate, int most_ms = kMaxWaveBufferMilliseconds);

}  // namespace win16
