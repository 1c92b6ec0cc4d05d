// mciSendString: each command parsed, then run against the device it names.

#include <sys/stat.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "win16/kernel/cp932.h"
#include "win16/kernel/text.h"
#include "win16/mmsystem/mci_command.h"
#include "win16/mmsystem/mci_devices.h"
#include "win16/mmsystem/mmsystem.h"

namespace win16::mci {
namespace {

// The id a notification of "close all" carries.
constexpr MCIDEVICEID kAllDevices = 0xFFFF;
// A play with wait whose device stops moving is given up this long after it
// should have ended.
constexpr DWORD kWaitSlackMilliseconds = 2000;

// Known MCI types this player has no driver for: ResolveType answers MCIERR_CANNOT_LOAD_DRIVER for
// these and MCIERR_INVALID_DEVICE_NAME for a word it does not know at all.
constexpr const char* kOtherDeviceTypes[] = {
    "cdaudio", "sequencer", "avivideo",  "digitalvideo", "videodisc", "vcr",
    "overlay", "scanner",   "animation", "mmmovie",      "dat",       "other",
};

// Handed to ParseCommand as its file test. Whatever stat finds counts, a directory included; a
// path that cannot be converted counts as no file.
bool NamesAFile(const std::string& cp932_path) {
    std::string fs_path;
    struct stat info {};
    return PathToFileSystem(cp932_path, fs_path) && ::stat(fs_path.c_str(), &info) == 0;
}

bool SameWord(const std::string& a, const char* b) {
    return lstrcmpi(a.c_str(), b) == 0;
}

// The device type a file is opened with, or the error of a type or file that
// is none of ours.
MCIERROR ResolveType(const Command& command) {
    std::string type = command.type;
    if (type.empty()) {
        // A dot before the last slash belongs to a directory, not to an extension: "music.d/song"
        // has its dot at 5 and its slash at 7, so it ends in MCIERR_EXTENSION_NOT_FOUND.
        const std::size_t dot = command.device.rfind('.');
        const std::size_t slash = command.device.rfind('/');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
            // A bare word names a device, not a file.
            if (slash != std::string::npos)
                return MCIERR_EXTENSION_NOT_FOUND;
            type = command.device;
            if (SameWord(type, "waveaudio"))
                return MCIERR_FILENAME_REQUIRED;
        } else {
            // Only the extension is judged here; whether the file exists shows later, in
            // WavePlayer::Open.
            return SameWord(command.device.substr(dot), ".wav") ? 0 : MCIERR_EXTENSION_NOT_FOUND;
        }
    }
    // A bare "waveaudio" has already returned above, so this type was given explicitly, and the
    // file may then have any extension.
    if (SameWord(type, "waveaudio"))
        return command.device.empty() ? MCIERR_FILENAME_REQUIRED : 0;
    for (const char* other : kOtherDeviceTypes) {
        if (SameWord(type, other))
            return MCIERR_CANNOT_LOAD_DRIVER;
    }
    return MCIERR_INVALID_DEVICE_NAME;
}

// Stores text for the caller: "" and MCIERR_PARAM_OVERFLOW when it does not
// fit whole, as a cut number would be read as another.
MCIERROR Reply(const std::string& text, LPSTR buffer, UINT size) {
    if (buffer == nullptr || size == 0)
        return 0;
    // The NUL needs a byte too: "1000" fits in 5 bytes, while a size of 4 stores "".
    if (text.size() + 1 > size) {
        buffer[0] = '\0';
        return MCIERR_PARAM_OVERFLOW;
    }
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = '\0';
    return 0;
}

// Frames to the device's time format, rounded down. The product is taken in 64 bits because frames
// * 1000 passes 32 bits after 4,294,967 frames, about 97 seconds at 44100 Hz.
DWORD ToFormat(const Device& device, DWORD frames) {
    const WavePlayer& player = *device.player;
    switch (device.time_format) {
        case TimeFormat::kSamples:
            return frames;
        case TimeFormat::kBytes:
            return DWORD(std::uint64_t(frames) * std::uint64_t(player.FrameBytes()));
        case TimeFormat::kMilliseconds:
            break;
    }
    return DWORD(std::uint64_t(frames) * 1000 / std::uint64_t(player.Rate()));
}

// The reverse of ToFormat, also rounded down, so a round trip can land earlier: at 22050 Hz frame
// 100 reads as 4 ms, and 4 ms gives frame 88. A byte offset inside a frame goes to the start of
// that frame.
DWORD ToFrames(const Device& device, DWORD value) {
    const WavePlayer& player = *device.player;
    switch (device.time_format) {
        case TimeFormat::kSamples:
            return value;
        case TimeFormat::kBytes:
            return DWORD(value / DWORD(player.FrameBytes()));
        case TimeFormat::kMilliseconds:
            break;
    }
    return DWORD(std::uint64_t(value) * std::uint64_t(player.Rate()) / 1000);
}

MCIERROR Open(const Command& command, LPSTR buffer, UINT size, HWND callback) {
    if (const MCIERROR error = ResolveType(command); error != 0)
        return error;
    // Later commands find the device under this name, the path itself when no alias was given. One
    // file can therefore be open several times under different aliases.
    const std::string& name = command.alias.empty() ? command.device : command.alias;
    if (SameWord(name, "all"))
        return MCIERR_CANNOT_USE_ALL;
    if (FindDevice(name) != nullptr)
        return command.alias.empty() ? MCIERR_DEVICE_OPEN : MCIERR_DUPLICATE_ALIAS;
    if (Devices().size() >= kMostDevices)
        return MCIERR_WAVE_OUTPUTSINUSE;
    std::string fs_path;
    if (!PathToFileSystem(command.device, fs_path))
        return MCIERR_FILE_NOT_FOUND;
    auto device = std::make_unique<Device>();
    if (const MCIERROR error = WavePlayer::Open(fs_path, device->player); error != 0)
        return error;
    device->id = FreeDeviceId();
    device->name = name;
    // Copied out now, as device is empty once it has been moved into the list.
    const MCIDEVICEID id = device->id;
    Devices().push_back(std::move(device));
    if (const MCIERROR error = Reply(std::to_string(id), buffer, size); error != 0) {
        // The caller could not learn of the device, so it is not kept.
        CloseDevice(id);
        return error;
    }
    if (command.notify)
        PostNotify(callback, id, MCI_NOTIFY_SUCCESSFUL);
    return 0;
}

// Waits out a play on the calling thread; the device runs on its own.
void WaitForPlay(Device& device, DWORD frames) {
    // The play's own length plus the slack: 44100 frames at 22050 Hz give 2000 + 2000 = 4000 ms.
    const DWORD most = DWORD(std::uint64_t(frames) * 1000 / std::uint64_t(device.player->Rate())) +
                       kWaitSlackMilliseconds;
    const Uint64 start = SDL_GetTicks64();
    while (device.player->Playing() && SDL_GetTicks64() - start < most) {
        // Playing() does not turn false by itself: Feed on SDL's thread only sets ran_out, and
        // playing_ falls on this thread, through TakeEnded or Stop. Hence a reap on each pass, and
        // a second look before sleeping.
        ReapPlays();
        if (device.player->Playing())
            SDL_Delay(2);
    }
    // Still playing after the time limit: the device has stalled, so the play is stopped and its
    // notification settled as a failure.
    if (device.player->Playing()) {
        device.player->Stop();
        SettleNotify(device, MCI_NOTIFY_FAILURE);
    }
    ReapPlays();
}

MCIERROR Play(Device& device, const Command& command, HWND callback) {
    WavePlayer& player = *device.player;
    const DWORD length = ToFormat(device, player.Frames());
    // Compared in the caller's own units, before any conversion. A value up to length converts to
    // at most Frames(), which WavePlayer::Play requires, and a huge one is refused before it could
    // wrap in a DWORD.
    if ((command.from && *command.from > length) || (command.to && *command.to > length) ||
        (command.from && command.to && *command.from > *command.to))
        return MCIERR_OUTOFRANGE;
    // Without from, the play goes on where the last one stopped; after a play to the very end that
    // leaves no frames, which is allowed.
    const DWORD first = command.from ? ToFrames(device, *command.from) : player.Position();
    // Leaving out to reaches the last frame, which a millisecond value, being rounded down, may
    // fall short of.
    const DWORD last = command.to ? ToFrames(device, *command.to) : player.Frames();
    // The check above cannot see a start taken from Position(): at frame 30000, a to that converts
    // to 20000 is caught only here. It comes before the notification is settled, so a refused play
    // leaves the current one alone.
    if (first > last)
        return MCIERR_OUTOFRANGE;
    // The play under way is cut off by this one.
    SettleNotify(device, MCI_NOTIFY_ABORTED);
    // Must follow the settling above, or the new request would be the one reported as aborted.
    if (command.notify)
        AwaitNotify(device, callback);
    player.Play(first, last);
    if (command.wait)
        WaitForPlay(device, last - first);
    else
        ReapPlays();
    return 0;
}

// The text of one status item. Length and position come in the device's current time format, so
// the same position reads differently after a set.
std::string StatusText(const Device& device, StatusItem item) {
    const WavePlayer& player = *device.player;
    switch (item) {
        case StatusItem::kMode:
            return player.Playing() ? "playing" : "stopped";
        case StatusItem::kLength:
            return std::to_string(ToFormat(device, player.Frames()));
        case StatusItem::kPosition:
            return std::to_string(ToFormat(device, player.Position()));
        case StatusItem::kStartPosition:
            return "0";
        case StatusItem::kReady:
        case StatusItem::kMediaPresent:
            return "true";
        case StatusItem::kTimeFormat:
            return device.time_format == TimeFormat::kSamples ? "samples"
                   : device.time_format == TimeFormat::kBytes ? "bytes"
                                                              : "milliseconds";
        case StatusItem::kNumberOfTracks:
        case StatusItem::kCurrentTrack:
            return "1";
        case StatusItem::kChannels:
            return std::to_string(player.Channels());
        case StatusItem::kSamplesPerSec:
            return std::to_string(player.Rate());
        case StatusItem::kBitsPerSample:
            return std::to_string(player.Bits());
    }
    return {};
}

MCIERROR Run(const Command& command, LPSTR buffer, UINT size, HWND callback) {
    if (command.verb == Verb::kOpen)
        return Open(command, buffer, size, callback);
    if (command.all) {
        // Takes the front device again each time, since closing one changes the list. The verb is
        // not looked at, so command.all must mean close. With nothing open this still succeeds and
        // notifies.
        while (!Devices().empty())
            CloseDevice(Devices().front()->id);
        if (command.notify)
            PostNotify(callback, kAllDevices, MCI_NOTIFY_SUCCESSFUL);
        return 0;
    }
    Device* device = FindDevice(command.device);
    if (device == nullptr)
        return MCIERR_INVALID_DEVICE_NAME;
    // Kept apart from the device, which kClose destroys before the notification at the end needs
    // the id.
    const MCIDEVICEID id = device->id;
    MCIERROR result = 0;
    switch (command.verb) {
        case Verb::kPlay:
            // Play settles its own notification: it comes when the play ends.
            return Play(*device, command, callback);
        case Verb::kStop:
            // The play cut short is settled as aborted; the stop command's own notify is a
            // separate one, posted as successful below.
            SettleNotify(*device, MCI_NOTIFY_ABORTED);
            device->player->Stop();
            ReapPlays();
            break;
        case Verb::kClose:
            CloseDevice(id);
            break;
        case Verb::kStatus:
        case Verb::kSet:
            // These leave a play running; only its notification gives way.
            if (command.notify)
                SettleNotify(*device, MCI_NOTIFY_SUPERSEDED);
            if (command.verb == Verb::kSet)
                device->time_format = command.time_format;
            else
                result = Reply(StatusText(*device, command.item), buffer, size);
            break;
        case Verb::kOpen:
            break;
    }
    // A status whose text did not fit posts nothing, as its result is then MCIERR_PARAM_OVERFLOW.
    if (result == 0 && command.notify)
        PostNotify(callback, id, MCI_NOTIFY_SUCCESSFUL);
    return result;
}

}  // namespace
}  // namespace win16::mci

MCIERROR mciSendString(LPCSTR command, LPSTR return_buffer, UINT return_size,
                       HWND callback_window) {
    using namespace win16::mci;
    // Cleared before anything can fail, so that each early error return leaves "" and not the
    // caller's old bytes.
    if (return_buffer != nullptr && return_size > 0)
        return_buffer[0] = '\0';
    if (command == nullptr)
        return MCIERR_MISSING_COMMAND_STRING;
    // A play that ended since the last look counts as ended for this command.
    ReapPlays();
    Command parsed;
    if (const MCIERROR error = ParseCommand(command, parsed, NamesAFile); error != 0)
        return error;
    return Run(parsed, return_buffer, return_size, callback_window);
}

MCIDEVICEID mciGetDeviceID(LPCSTR name) {
    if (name == nullptr)
        return 0;
    const win16::mci::Device* device = win16::mci::FindDevice(name);
    return device != nullptr ? device->id : 0;
}
