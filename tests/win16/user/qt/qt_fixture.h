#pragma once

// The Qt backend on the offscreen platform, started once for the test
// program, and a window class whose procedure records what it is sent.

#include <gtest/gtest.h>

#include <vector>

#include "win16/user/user.h"

namespace win16::user::qt::testing {

struct Received {
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

class QtBackendTest : public ::testing::Test {
public:
    // What the recording procedure was sent, oldest first.
    static std::vector<Received>& Sent();

protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A window of the recording class, tracked for TearDown.
    HWND Make(DWORD ex_style, DWORD style, int x, int y, int width, int height);
    // Lets Qt deliver what is pending (paints, activation) for about ms.
    static void Pump(int ms);
    // The messages the queue holds now, taken in order, each key press
    // translated as a message loop would.
    static std::vector<MSG> TakeQueued();

private:
    std::vector<HWND> windows_;
};

}  // namespace win16::user::qt::testing
