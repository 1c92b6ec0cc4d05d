// Sound playback through SDL's audio subsystem. The whole wave is converted
// to the device's format once, when it starts, so the audio callback only
// copies and scales samples; the callback runs on SDL's thread, and every
// change to what it reads is made with the device locked.

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/companion.h"
#include "platform/sound_mix.h"
#include "platform/sound_output.h"
#include "win16/kernel/cp932.h"
#include "win16/kernel/outside_file.h"
#include "win16/kernel/wave_format.h"

namespace {

// A wave longer than this once converted (about twelve minutes of 48 kHz
// stereo) is refused rather than held in memory.
constexpr std::size_t kMaxConvertedBytes = std::size_t{256} << 20;
// A file larger than this is refused before it is read: no wave that
// converts within the limit above needs more.
constexpr std::int64_t kMaxFileBytes = std::int64_t{128} << 20;

struct Playback {
    SDL_AudioDeviceID device = 0;
    // Interleaved samples in the device's format and channel count.
    std::vector<float> samples;
    std::size_t position = 0;
    bool repeat = true;
    float gain = 1.0f;
    int level = platform::kFullLevel;
};

Playback& ThePlayback() {
    static Playback playback;
    return playback;
}

// Back to no sound, keeping the level for the next one.
void Forget(Playback& playback) {
    const int level = playback.level;
    playback = Playback{};
    playback.level = level;
}

void FeedDevice(void* userdata, Uint8* stream, int length) {
    auto* playback = static_cast<Playback*>(userdata);
    platform::MixLooped(playback->samples, playback->position, playback->repeat, playback->gain,
                        {reinterpret_cast<float*>(stream), std::size_t(length) / sizeof(float)});
}

void Refuse(const std::string& path, const char* why) {
    std::fprintf(stderr, "mirtea: no sound from %s: %s\n", path.c_str(), why);
}

// The wave in want's format, or false, with the reason in SDL's error.
bool Convert(const SDL_AudioSpec& have, const Uint8* data, Uint32 length, const SDL_AudioSpec& want,
             std::vector<float>& out) {
    const std::size_t frame_bytes = std::size_t(SDL_AUDIO_BITSIZE(have.format) / 8) * have.channels;
    if (frame_bytes == 0 || have.freq <= 0) {
        SDL_SetError("the wave has no sample size or rate");
        return false;
    }
    const double frames = double(length / frame_bytes) * want.freq / have.freq;
    if (frames * want.channels * sizeof(float) > double(kMaxConvertedBytes)) {
        SDL_SetError("the wave is too long");
        return false;
    }
    SDL_AudioStream* stream = SDL_NewAudioStream(have.format, have.channels, have.freq, want.format,
                                                 want.channels, want.freq);
    if (stream == nullptr)
        return false;
    bool done =
        SDL_AudioStreamPut(stream, data, int(length)) == 0 && SDL_AudioStreamFlush(stream) == 0;
    if (done) {
        out.resize(std::size_t(SDL_AudioStreamAvailable(stream)) / sizeof(float));
        const int bytes = int(out.size() * sizeof(float));
        done = SDL_AudioStreamGet(stream, out.data(), bytes) == bytes;
    }
    SDL_FreeAudioStream(stream);
    if (done && out.empty()) {
        SDL_SetError("the wave holds no sound");
        done = false;
    }
    return done;
}

bool Playable(const SDL_AudioSpec& spec) {
    const std::string refusal =
        win16::WaveFormatRefusal(spec.freq, spec.channels, SDL_AUDIO_BITSIZE(spec.format));
    if (!refusal.empty())
        SDL_SetError("%s", refusal.c_str());
    return refusal.empty();
}

// A wave as SDL reads it, freed with the holder.
struct LoadedWave {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    LoadedWave() = default;
    LoadedWave(const LoadedWave&) = delete;
    LoadedWave& operator=(const LoadedWave&) = delete;
    ~LoadedWave() {
        if (data != nullptr)
            SDL_FreeWAV(data);
    }
};

enum class WaveLoad { Loaded, Unreadable, NotWave, Silent, Unplayable };

// The whole wave file read as the show plays it, opened so that nothing can
// block; anything but Loaded leaves the reason in SDL's error. No device is
// needed.
WaveLoad LoadWave(const std::string& path, LoadedWave& wave) {
    std::vector<std::uint8_t> bytes;
    win16::OutsideFile file = win16::OpenOutsideFile(path, kMaxFileBytes);
    if (!file.IsOpen() || !file.ReadAll(bytes)) {
        SDL_SetError("%s", file.Reason().c_str());
        return WaveLoad::Unreadable;
    }
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &wave.spec,
                       &wave.data, &wave.length) == nullptr)
        return WaveLoad::NotWave;
    if (wave.length == 0) {
        SDL_SetError("the wave holds no sound");
        return WaveLoad::Silent;
    }
    return Playable(wave.spec) ? WaveLoad::Loaded : WaveLoad::Unplayable;
}

// Opens the device and starts the sound; false, with SDL's error set and
// nothing left open, when it cannot.
bool Start(Playback& playback, const std::string& path, bool repeat) {
    LoadedWave wave;
    if (LoadWave(path, wave) != WaveLoad::Loaded)
        return false;
    const SDL_AudioSpec& have = wave.spec;
    SDL_AudioSpec want{};
    want.freq = have.freq;
    want.format = AUDIO_F32SYS;
    want.channels = have.channels;
    want.samples = win16::WaveBufferFrames(have.freq);
    want.callback = FeedDevice;
    want.userdata = &playback;
    SDL_AudioSpec obtained{};
    // SDL converts the sample format itself; rate and channels follow the
    // device, and the wave is converted to them below.
    playback.device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &obtained,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    bool started = playback.device != 0 && Playable(obtained);
    if (started) {
        // The device is still paused: the callback reads nothing yet.
        started = Convert(have, wave.data, wave.length, obtained, playback.samples);
    }
    if (!started) {
        if (playback.device != 0)
            SDL_CloseAudioDevice(playback.device);
        Forget(playback);
        return false;
    }
    playback.position = 0;
    playback.repeat = repeat;
    playback.gain = platform::GainOfLevel(playback.level);
    SDL_PauseAudioDevice(playback.device, 0);
    return true;
}

}  // namespace

namespace platform {

void SetOutputLevel(int level) {
    Playback& playback = ThePlayback();
    playback.level = std::clamp(level, 0, kFullLevel);
    if (playback.device == 0)
        return;
    SDL_LockAudioDevice(playback.device);
    playback.gain = GainOfLevel(playback.level);
    SDL_UnlockAudioDevice(playback.device);
}

int OutputLevel() {
    return ThePlayback().level;
}

bool SoundPlaying() {
    return ThePlayback().device != 0;
}

std::string WaveFileRefusal(const std::string& fs_path) {
    LoadedWave wave;
    switch (LoadWave(fs_path, wave)) {
        case WaveLoad::Loaded:
            return "";
        case WaveLoad::NotWave:
            return std::string("not a wave file the show plays: ") + SDL_GetError();
        default:
            return SDL_GetError();
    }
}

}  // namespace platform

// token is what PxVolumeSet gave; the sound plays at the level set then or
// later. repeat 0 plays the sound once, any other value loops it.
void PxSoundPlay(WORD /*token*/, LPCSTR path, WORD repeat) {
    PxSoundStop();
    if (path == nullptr || PxWaveAvailable() == FALSE)
        return;
    std::string fs_path;
    if (!win16::PathToFileSystem(path, fs_path)) {
        Refuse(path, "the name is not code page 932 text");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Refuse(fs_path, SDL_GetError());
        return;
    }
    if (!Start(ThePlayback(), fs_path, repeat != 0)) {
        Refuse(fs_path, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void PxSoundStop() {
    Playback& playback = ThePlayback();
    if (playback.device == 0)
        return;
    // Closing waits for the buffer under way, which the rate and buffer
    // bounds keep short; the callback itself never waits on anything.
    SDL_PauseAudioDevice(playback.device, 1);
    SDL_CloseAudioDevice(playback.device);
    Forget(playback);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
