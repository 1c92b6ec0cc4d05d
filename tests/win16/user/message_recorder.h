#pragma once

// A window procedure that writes down every message it gets in the shared
// recorder, and a fixture that gives each test a fresh queue, a manual clock
// and an idle event source that notes what it is told.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "tests/support/message_recorder.h"
#include "tests/win16/user/recording_event_source.h"
#include "win16/kernel/tick_count.h"
#include "win16/user/user.h"

namespace win16::user::testing {

using test::Expected;
using test::ExpectSequence;
using test::kLParam;
using test::kOptional;
using test::kPosted;
using test::kResult;
using test::kSent;
using test::kWParam;
using test::Received;

// The class every recording window is made of: "Recorder", with a white
// background and 8 extra bytes.
inline constexpr const char* kRecorderClass = "Recorder";

class UserTest : public ::testing::Test {
protected:
    UserTest();
    ~UserTest() override;

    // A WS_POPUP window of the recorder class; the creation messages are
    // cleared from the log.
    HWND MakeWindow(DWORD style = WS_POPUP, HWND parent = 0, int width = 8, int height = 6);
    // Takes and dispatches every message there is now, as a program's loop
    // would, marking them posted in the log.
    void Pump();
    // The messages received so far, or those for one window.
    static std::vector<Received>& Log();
    static std::vector<Received> LogOf(HWND window);
    // Replaces the answer to a message: return a value to answer it, nullopt
    // to pass it to DefWindowProc.
    static void Answer(std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> answer);

public:
    static LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    ManualClock clock_{1000};
    // Idle on the manual clock; it writes down what it is told.
    RecordingEventSource source_{&clock_};

private:
    static test::MessageRecorder& Recorder();
};

}  // namespace win16::user::testing
