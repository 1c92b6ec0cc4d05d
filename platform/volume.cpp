// The volume is the program's own output gain, never the system mixer's: the
// show's sound and everything MCI plays (the sound dialog's preview) follow
// it. A token remembers what a PxVolumeSet replaced, for PxVolumeRestore.

#include <algorithm>
#include <deque>

#include "platform/companion.h"
#include "platform/sound_mix.h"
#include "platform/sound_output.h"
#include "win16/mmsystem/mmsystem.h"

namespace {

// The caller holds one token at a time; a few more are kept so that an
// out-of-order restore still finds its own.
constexpr std::size_t kKeptTokens = 16;

struct Saved {
    WORD token = 0;
    int level = 0;   // the show's level before it
    DWORD wave = 0;  // MCI's wave volume before it
};

struct Tokens {
    WORD last = 0;
    std::deque<Saved> saved;
};

// Both channels at the gain of level, as the wave volume gives it.
DWORD WaveVolumeOf(int level) {
    const auto channel = DWORD(platform::GainOfLevel(level) * 0xFFFF + 0.5f);
    return channel | (channel << 16);
}

Tokens& TheTokens() {
    static Tokens tokens;
    return tokens;
}

}  // namespace

// mode is accepted as given; the program always passes 1.
WORD PxVolumeSet(int level, WORD /*mode*/) {
    if (PxWaveAvailable() == FALSE)
        return 0;
    Tokens& tokens = TheTokens();
    tokens.last = WORD(tokens.last + 1);
    if (tokens.last == 0)
        tokens.last = 1;
    // A token from the counter's last round that was never restored is
    // forgotten, so a restore can never find a stale level.
    std::erase_if(tokens.saved, [&](const Saved& entry) { return entry.token == tokens.last; });
    if (tokens.saved.size() == kKeptTokens)
        tokens.saved.pop_front();
    DWORD wave = 0xFFFFFFFF;
    (void)waveOutGetVolume(0, &wave);
    tokens.saved.push_back({tokens.last, platform::OutputLevel(), wave});
    const int clamped = std::clamp(level, 0, platform::kFullLevel);
    platform::SetOutputLevel(clamped);
    (void)waveOutSetVolume(0, WaveVolumeOf(clamped));
    return tokens.last;
}

void PxVolumeRestore(WORD token) {
    if (token == 0)
        return;
    Tokens& tokens = TheTokens();
    const auto found = std::find_if(tokens.saved.begin(), tokens.saved.end(),
                                    [token](const Saved& entry) { return entry.token == token; });
    if (found == tokens.saved.end())
        return;
    platform::SetOutputLevel(found->level);
    (void)waveOutSetVolume(0, found->wave);
    tokens.saved.erase(found);
}
