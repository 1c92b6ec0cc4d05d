/*
 * Tests a sound file in stages: it is read within a size limit, decoded by SDL from memory, then
 * judged by rate, channels and bits per sample. The first stage that fails supplies the reason.
 */
#include "tools/mirtea-list/wave_check.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "win16/kernel/outside_file.h"
#include "win16/kernel/wave_format.h"

namespace mirtea_list {

namespace {

// The most the show reads of a sound file.
constexpr std::int64_t kMaxWaveBytes = std::int64_t{128} << 20;

}  // namespace

std::string WaveRefusal(const std::string& fs_path) {
    win16::OutsideFile file = win16::OpenOutsideFile(fs_path, kMaxWaveBytes);
    std::vector<std::uint8_t> bytes;
    if (!file.IsOpen() || !file.ReadAll(bytes))
        return file.Reason();
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream itself, on failure too. The stream reads directly from
    // bytes without copying them.
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &spec, &samples,
                       &length) == nullptr)
        return std::string("not a wave file the show plays: ") + SDL_GetError();
    // Only length and spec are needed from here on.
    SDL_FreeWAV(samples);
    if (length == 0)
        return "the wave holds no sound";
    return win16::WaveFormatRefusal(spec.freq, spec.channels, SDL_AUDIO_BITSIZE(spec.format));
}

}  // namespace mirtea_list
