#pragma once

// The MCI tests run on SDL's disk driver: it runs the audio callback in real
// time, as a device would, and writes what it is fed to a file the tests
// read. A window of its own records the MM_MCINOTIFY it gets.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/temp_config_home.h"
#include "win16/mmsystem/mmsystem.h"
#include "win16/user/user.h"

namespace mci_test {

// One notification: wParam (MCI_NOTIFY_*) and lParam (the device id).
using Notice = std::pair<WPARAM, LPARAM>;

inline std::vector<Notice>& Notices() {
    static std::vector<Notice> notices;
    return notices;
}

inline LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MM_MCINOTIFY)
        Notices().emplace_back(wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

class MciTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", Output().c_str(), 1);
        WNDCLASS window_class{};
        window_class.lpfnWndProc = RecordingProc;
        window_class.lpszClassName = "MciTestWindow";
        RegisterClass(&window_class);
        window_ = CreateWindow("MciTestWindow", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
        Notices().clear();
    }
    void TearDown() override {
        mciSendString("close all", nullptr, 0, 0);
        DestroyWindow(window_);
        waveOutSetVolume(0, 0xFFFFFFFF);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    std::string Path(const std::string& name) const { return scratch_.Root() + "/" + name; }
    std::string Output() const { return Path("device.raw"); }

    MCIERROR Send(const std::string& command, HWND callback = 0) {
        return mciSendString(command.c_str(), nullptr, 0, callback);
    }
    std::string Ask(const std::string& command) {
        char reply[128] = "unset";
        const MCIERROR error = mciSendString(command.c_str(), reply, sizeof reply, 0);
        return error == 0 ? std::string(reply) : "error " + std::to_string(error);
    }

    // Serves the queue, as the program's loop would, until count notices
    // have come or the time is up; then a little longer, so one too many
    // shows as well.
    const std::vector<Notice>& PumpNotices(std::size_t count, int most_ms = 3000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(most_ms);
        auto settle = end;
        while (std::chrono::steady_clock::now() < settle) {
            MSG message;
            while (PeekMessage(&message, 0, 0, 0, PM_REMOVE))
                DispatchMessage(&message);
            if (Notices().size() >= count && settle == end)
                settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return Notices();
    }

    std::vector<char> DeviceBytes() const {
        std::ifstream in(Output(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    test::TempConfigHome scratch_;
    HWND window_ = 0;
};

}  // namespace mci_test
