/*
 * Keeps the open devices in one shared list and posts at most one notification for each one
 * awaited. AwaitNotify marks it as owed, and CloseDevice and ReapPlays pay it through SettleNotify
 * with the outcome. ReapPlays also starts and stops the timer that calls it again, so it has to
 * run once after a play starts or nothing may be watching for the end.
 */
#include "win16/mmsystem/mci_devices.h"

#include <algorithm>

#include "win16/kernel/text.h"
#include "win16/user/message_queue.h"
#include "win16/user/timer.h"

namespace win16::mci {
namespace {

UINT watch_timer = 0;

void OnWatchTimer(HWND /*window*/, UINT /*message*/, UINT /*id*/, DWORD /*time*/) {
    ReapPlays();
}

}  // namespace

std::vector<std::unique_ptr<Device>>& Devices() {
    static std::vector<std::unique_ptr<Device>> devices;
    return devices;
}

Device* FindDevice(std::string_view name) {
    // A view need not end in a NUL, which lstrcmpi relies on, hence the copy.
    const std::string wanted(name);
    for (const auto& device : Devices()) {
        if (lstrcmpi(device->name.c_str(), wanted.c_str()) == 0)
            return device.get();
    }
    return nullptr;
}

// With ids 1 and 3 open the result is 2, so the id of a closed device is given out again.
MCIDEVICEID FreeDeviceId() {
    MCIDEVICEID id = 1;
    while (std::any_of(Devices().begin(), Devices().end(),
                       [id](const auto& device) { return device->id == id; }))
        ++id;
    return id;
}

void CloseDevice(MCIDEVICEID id) {
    auto& devices = Devices();
    const auto found = std::find_if(devices.begin(), devices.end(),
                                    [id](const auto& device) { return device->id == id; });
    if (found == devices.end())
        return;
    // Must come before the erase, which destroys the window and id the message is made from.
    SettleNotify(**found, MCI_NOTIFY_ABORTED);
    // Closing the audio device waits for the buffer under way, no longer.
    devices.erase(found);
    // If this was the last running play, the watch timer is stopped here.
    ReapPlays();
}

void PostNotify(HWND window, MCIDEVICEID id, WPARAM status) {
    if (window != 0)
        PostMessage(window, MM_MCINOTIFY, status, LPARAM(id));
}

void SettleNotify(Device& device, WPARAM status) {
    if (!device.notify_pending)
        return;
    // Cleared first, so settling again posts nothing.
    device.notify_pending = false;
    PostNotify(device.notify_window, device.id, status);
}

void AwaitNotify(Device& device, HWND window) {
    device.notify_pending = true;
    device.notify_window = window;
}

void ReapPlays() {
    bool running = false;
    for (const auto& device : Devices()) {
        WavePlayer& player = *device->player;
        if (player.TakeEnded()) {
            SettleNotify(*device, MCI_NOTIFY_SUCCESSFUL);
        } else if (player.Playing() && player.DeviceLost()) {
            player.Stop();
            SettleNotify(*device, MCI_NOTIFY_FAILURE);
        }
        // Playing is asked again after the Stop above, so a play ended in this pass does not count
        // by its earlier state.
        running = running || player.Playing();
    }
    if (running && watch_timer == 0) {
        watch_timer = SetTimer(0, 0, kWatchMilliseconds, OnWatchTimer);
    } else if (!running && watch_timer != 0) {
        KillTimer(0, watch_timer);
        watch_timer = 0;
    }
}

}  // namespace win16::mci
