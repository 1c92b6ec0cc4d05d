#pragma once

// A command string taken apart: its verb, the device it names and its flags,
// checked against what the verb takes. Nothing here touches a device.

#include <optional>
#include <string>
#include <string_view>

#include "win16/mmsystem/mmsystem.h"

namespace win16::mci {

enum class Verb { kOpen, kPlay, kStop, kClose, kStatus, kSet };

enum class TimeFormat { kMilliseconds, kSamples, kBytes };

enum class StatusItem {
    kMode,
    kLength,
    kPosition,
    kStartPosition,
    kReady,
    kTimeFormat,
    kMediaPresent,
    kNumberOfTracks,
    kCurrentTrack,
    kChannels,
    kSamplesPerSec,
    kBitsPerSample,
};

struct Command {
    Verb verb = Verb::kOpen;
    // The name or alias of the device; for open, the file (with any "TYPE!"
    // taken off into type).
    std::string device;
    bool all = false;
    bool notify = false;
    bool wait = false;
    std::optional<DWORD> from;
    std::optional<DWORD> to;
    // open: the alias ("" none) and the device type ("" none given).
    std::string alias;
    std::string type;
    StatusItem item = StatusItem::kMode;
    TimeFormat time_format = TimeFormat::kMilliseconds;
};

// Whether a file of that name (code page 932) exists. An unquoted file name
// of open that names no file as its first word may run on over blanks, to
// where the rest reads as open's flags and the name so far names a file.
using FileExists = bool (*)(const std::string& cp932_path);

// 0 with command filled, or the MCIERR_ value that tells what is wrong.
[[nodiscard]] MCIERROR ParseCommand(std::string_view text, Command& command, FileExists exists);

}  // namespace win16::mci
