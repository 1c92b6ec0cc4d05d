#include "win16/mmsystem/wave_player.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "win16/kernel/outside_file.h"
#include "win16/kernel/wave_format.h"

namespace win16::mci {
namespace {

// A file larger than this is refused before it is read.
constexpr std::int64_t kMaxFileBytes = std::int64_t{128} << 20;
// Nor is more than this held once decoded (compressed waves grow fourfold).
constexpr Uint32 kMaxDecodedBytes = Uint32{256} << 20;
// A preview is stopped by hand, so its buffer is half the show's: a stop
// then takes about a tenth of a second at any rate.
constexpr int kBufferMilliseconds = 32;

std::atomic<int> wave_gain{SDL_MIX_MAXVOLUME};

MCIERROR ErrorOfRefusal(FileRefusal refusal) {
    switch (refusal) {
        case FileRefusal::kNotFound:
            return MCIERR_FILE_NOT_FOUND;
        case FileRefusal::kTooLarge:
            return MCIERR_OUT_OF_MEMORY;
        case FileRefusal::kUnreadable:
            return MCIERR_FILE_READ;
        case FileRefusal::kNotRegular:
        case FileRefusal::kEmpty:
        case FileRefusal::kNone:
            break;
    }
    return MCIERR_INVALID_FILE;
}

}  // namespace

void SetWaveGain(int gain) {
    wave_gain.store(std::clamp(gain, 0, SDL_MIX_MAXVOLUME));
}

int WaveGain() {
    return wave_gain.load();
}

MCIERROR WavePlayer::Open(const std::string& fs_path, std::unique_ptr<WavePlayer>& player) {
    player.reset();
    std::vector<std::uint8_t> bytes;
    OutsideFile file = OpenOutsideFile(fs_path, kMaxFileBytes);
    if (!file.IsOpen() || !file.ReadAll(bytes))
        return ErrorOfRefusal(file.Refusal());

    std::unique_ptr<WavePlayer> made(new WavePlayer);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return MCIERR_CANNOT_LOAD_DRIVER;
    made->audio_started_ = true;
    SDL_AudioSpec have{};
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &have, &made->wave_,
                       &length) == nullptr)
        return MCIERR_INVALID_FILE;
    bytes = {};
    if (length > kMaxDecodedBytes)
        return MCIERR_OUT_OF_MEMORY;
    made->rate_ = have.freq;
    made->channels_ = have.channels;
    made->bits_ = SDL_AUDIO_BITSIZE(have.format);
    if (!WaveFormatRefusal(made->rate_, made->channels_, made->bits_).empty())
        return MCIERR_WAVE_OUTPUTSUNSUITABLE;
    made->frame_bytes_ = std::size_t(made->bits_ / 8) * std::size_t(made->channels_);

    Shared& shared = made->shared_;
    shared.data = made->wave_;
    shared.size = length - length % made->frame_bytes_;
    shared.format = have.format;
    SDL_AudioSpec want = have;
    want.samples = WaveBufferFrames(have.freq, kBufferMilliseconds);
    want.callback = Feed;
    want.userdata = &shared;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to the hardware itself, so the callback
    // hands over the file's own bytes.
    made->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &obtained, 0);
    if (made->device_ == 0)
        return MCIERR_WAVE_OUTPUTSINUSE;
    shared.silence = obtained.silence;
    player = std::move(made);
    return 0;
}

WavePlayer::~WavePlayer() {
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    if (wave_ != nullptr)
        SDL_FreeWAV(wave_);
    if (audio_started_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void WavePlayer::Feed(void* userdata, Uint8* stream, int length) {
    auto* shared = static_cast<Shared*>(userdata);
    SDL_memset(stream, shared->silence, std::size_t(length));
    if (shared->position >= shared->end) {
        // Said only now, a buffer after the last frames went, so that they
        // have been heard when the play counts as ended.
        shared->ran_out.store(true);
        return;
    }
    const std::size_t count = std::min(std::size_t(length), shared->end - shared->position);
    SDL_MixAudioFormat(stream, shared->data + shared->position, shared->format, Uint32(count),
                       wave_gain.load(std::memory_order_relaxed));
    shared->position += count;
}

void WavePlayer::Play(DWORD first, DWORD last) {
    SDL_LockAudioDevice(device_);
    shared_.position = std::min(std::size_t(first) * frame_bytes_, shared_.size);
    shared_.end = std::clamp(std::size_t(last) * frame_bytes_, shared_.position, shared_.size);
    shared_.ran_out.store(false);
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
    playing_ = true;
}

void WavePlayer::Stop() {
    SDL_PauseAudioDevice(device_, 1);
    playing_ = false;
}

DWORD WavePlayer::Position() const {
    SDL_LockAudioDevice(device_);
    const std::size_t position = shared_.position;
    SDL_UnlockAudioDevice(device_);
    return DWORD(position / frame_bytes_);
}

bool WavePlayer::TakeEnded() {
    if (!playing_ || !shared_.ran_out.load())
        return false;
    Stop();
    return true;
}

bool WavePlayer::DeviceLost() const {
    return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

}  // namespace win16::mci
