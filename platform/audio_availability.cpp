// Whether this machine can play sound, asked of SDL's audio subsystem.

#include <SDL2/SDL.h>

#include <cstring>
#include <mutex>
#include <optional>

#include "platform/audio_availability.h"
#include "platform/companion.h"

namespace {

// SDL's "dummy" and "disk" drivers accept sound and let nobody hear it.
bool IsRealDriver(const char* driver) {
    return driver != nullptr && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "disk") != 0;
}

bool CanOpenDefaultOutput() {
    SDL_AudioSpec wanted{};
    wanted.freq = 22050;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device == 0) {
        return false;
    }
    SDL_CloseAudioDevice(device);
    return true;
}

// SDL counts subsystem initialisations, so this balanced pair leaves the
// subsystem as it found it, also when sound playback holds it open.
bool ProbeOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;  // No driver could start: no sound server, no device.
    }
    bool found = false;
    if (IsRealDriver(SDL_GetCurrentAudioDriver())) {
        int count = SDL_GetNumAudioDevices(0);
        // Some drivers cannot list their devices (-1); opening the default
        // one is then the only way to know.
        found = count > 0 || (count < 0 && CanOpenDefaultOutput());
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return found;
}

// Asked once per process: the settings dialog and the show are each a run of
// their own, so a device plugged in later is seen at the next run, and
// neither pays for a second round trip to the sound server.
bool RealWaveAvailable() {
    static const bool available = ProbeOutput();
    return available;
}

struct Overrides {
    std::mutex lock;
    std::optional<bool> wave;
    std::optional<bool> volume;
};

Overrides& TheOverrides() {
    static Overrides overrides;
    return overrides;
}

}  // namespace

namespace platform {

void OverrideAudioAvailability(std::optional<bool> wave, std::optional<bool> volume) {
    Overrides& overrides = TheOverrides();
    std::lock_guard guard(overrides.lock);
    overrides.wave = wave;
    overrides.volume = volume;
}

}  // namespace platform

BOOL PxWaveAvailable() {
    {
        Overrides& overrides = TheOverrides();
        std::lock_guard guard(overrides.lock);
        if (overrides.wave) {
            return *overrides.wave ? TRUE : FALSE;
        }
    }
    return RealWaveAvailable() ? TRUE : FALSE;
}

// The volume is the program's own output gain, so it can be set whenever
// there is output to apply it to.
BOOL PxVolumeAvailable() {
    {
        Overrides& overrides = TheOverrides();
        std::lock_guard guard(overrides.lock);
        if (overrides.volume) {
            return *overrides.volume ? TRUE : FALSE;
        }
    }
    return PxWaveAvailable();
}
