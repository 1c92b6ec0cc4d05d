#pragma once

// The open MCI devices, by id and by name, and the notifications they owe.
// A play with notify owes one until it ends, is stopped, closed or replaced;
// a timer of the queue looks at the running plays, so the notification is
// posted on the program's thread however the audio thread saw the end.

#include <memory>
#include <string>
#include <vector>

#include "win16/mmsystem/mci_command.h"
#include "win16/mmsystem/wave_player.h"

namespace win16::mci {

// How many devices may be open at once; each holds an audio device.
inline constexpr std::size_t kMostDevices = 16;
// How often the running plays are looked at for their end.
inline constexpr UINT kWatchMilliseconds = 20;

struct Device {
    MCIDEVICEID id = 0;
    std::string name;  // the alias, or the file as the open named it
    std::unique_ptr<WavePlayer> player;
    TimeFormat time_format = TimeFormat::kMilliseconds;
    HWND notify_window = 0;
    bool notify_pending = false;
};

std::vector<std::unique_ptr<Device>>& Devices();
// The device of that name or alias, ignoring case; nullptr for none.
Device* FindDevice(std::string_view name);
// The lowest id no open device has (ids start at 1).
MCIDEVICEID FreeDeviceId();
void CloseDevice(MCIDEVICEID id);

// Posts MM_MCINOTIFY with status for the device, to window unless it is 0.
void PostNotify(HWND window, MCIDEVICEID id, WPARAM status);
// Settles a notification the device owes, with status; nothing when none.
void SettleNotify(Device& device, WPARAM status);
// The device owes a notification to window for the play just started.
void AwaitNotify(Device& device, HWND window);

// Ends every play that has run out (or lost its device), settling what it
// owes, and keeps the watch timer running exactly while a play runs.
void ReapPlays();

}  // namespace win16::mci
