#pragma once

// One wave file on an SDL audio device of its own. The whole wave is held in
// memory in the format the file gives, and SDL converts it to the hardware,
// so a position is a frame of the file. The device buffer is short, which
// bounds stopping and closing: each waits for at most the buffer under way.

#include <SDL2/SDL.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "win16/mmsystem/mmsystem.h"

namespace win16::mci {

class WavePlayer {
public:
    // Reads the file at fs_path, which must be a regular file, and opens a
    // paused device for it; 0, or the MCIERR_ value that says why not.
    [[nodiscard]] static MCIERROR Open(const std::string& fs_path,
                                       std::unique_ptr<WavePlayer>& player);
    ~WavePlayer();
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    DWORD Frames() const { return DWORD(shared_.size / frame_bytes_); }
    int Rate() const { return rate_; }
    int Channels() const { return channels_; }
    int Bits() const { return bits_; }
    int FrameBytes() const { return int(frame_bytes_); }

    // Plays the frames from first up to last (not included); both within
    // Frames(), first <= last.
    void Play(DWORD first, DWORD last);
    // Stops where the play is; Position() stays there.
    void Stop();
    DWORD Position() const;
    // A play was started and neither stopped nor seen to end.
    bool Playing() const { return playing_; }
    // Once a play has run out (its last frames have gone to the device),
    // stops it and says true, once; false at any other time.
    bool TakeEnded();
    // The device went away (unplugged, its server ended).
    bool DeviceLost() const;

private:
    // What the callback reads, on SDL's thread, with the device locked.
    struct Shared {
        const Uint8* data = nullptr;
        std::size_t size = 0;
        std::size_t position = 0;
        std::size_t end = 0;
        SDL_AudioFormat format = 0;
        Uint8 silence = 0;
        std::atomic<bool> ran_out{false};
    };

    WavePlayer() = default;
    static void Feed(void* shared, Uint8* stream, int length);

    Shared shared_;
    Uint8* wave_ = nullptr;  // SDL's, freed with SDL_FreeWAV
    SDL_AudioDeviceID device_ = 0;
    bool audio_started_ = false;
    bool playing_ = false;
    std::size_t frame_bytes_ = 1;
    int rate_ = 0;
    int channels_ = 0;
    int bits_ = 0;
};

// The gain of every MCI play, 0 to SDL_MIX_MAXVOLUME.
void SetWaveGain(int gain);
int WaveGain();

}  // namespace win16::mci
