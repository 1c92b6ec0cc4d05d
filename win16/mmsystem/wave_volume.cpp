// waveOutSetVolume: one loudness for everything MCI plays.

#include <SDL2/SDL.h>

#include <algorithm>

#include "win16/mmsystem/mmsystem.h"
#include "win16/mmsystem/wave_player.h"

MMRESULT waveOutSetVolume(UINT /*device*/, DWORD volume) {
    const DWORD louder = std::max(volume & 0xFFFF, volume >> 16);
    // Rounded to the nearest step: 0x8000 gives (32768 * 128 + 32767) / 65535 = 64.
    win16::mci::SetWaveGain(int((louder * SDL_MIX_MAXVOLUME + 0x7FFF) / 0xFFFF));
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetVolume(UINT /*device*/, DWORD* volume) {
    if (volume == nullptr)
        return MMSYSERR_INVALPARAM;
    // Computed back from the gain, so values shift: 0x8000 reads back as 0x7FFF in both words.
    const DWORD level = DWORD(win16::mci::WaveGain()) * 0xFFFF / SDL_MIX_MAXVOLUME;
    *volume = level | (level << 16);
    return MMSYSERR_NOERROR;
}
