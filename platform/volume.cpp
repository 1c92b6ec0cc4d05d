// The volume is the program's own output gain, never the system mixer's: a
// token remembers the level a PxVolumeSet replaced, for PxVolumeRestore.

#include <algorithm>
#include <deque>
#include <utility>

#include "platform/companion.h"
#include "platform/sound_mix.h"
#include "platform/sound_output.h"

namespace {

// The caller holds one token at a time; a few more are kept so that an
// out-of-order restore still finds its own.
constexpr std::size_t kKeptTokens = 16;

struct Tokens {
    WORD last = 0;
    std::deque<std::pair<WORD, int>> saved;  // token, the level before it
};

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
    std::erase_if(tokens.saved, [&](const auto& entry) { return entry.first == tokens.last; });
    if (tokens.saved.size() == kKeptTokens)
        tokens.saved.pop_front();
    tokens.saved.emplace_back(tokens.last, platform::OutputLevel());
    platform::SetOutputLevel(std::clamp(level, 0, platform::kFullLevel));
    return tokens.last;
}

void PxVolumeRestore(WORD token) {
    if (token == 0)
        return;
    Tokens& tokens = TheTokens();
    const auto found = std::find_if(tokens.saved.begin(), tokens.saved.end(),
                                    [token](const auto& entry) { return entry.first == token; });
    if (found == tokens.saved.end())
        return;
    platform::SetOutputLevel(found->second);
    tokens.saved.erase(found);
}
