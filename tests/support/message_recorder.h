#pragma once

// One recorder for the tests of window procedures: it writes down the
// messages a procedure gets, in the order they came, with what it answered,
// and compares them with an expected sequence whose entries may be optional,
// so a test lists what matters and not every incidental message.

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "win16/user/user_types.h"

namespace test {

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Came through DispatchMessage in MessageRecorder::Pump rather than sent.
    bool posted;
    // What the procedure answered; -1 until it has.
    LRESULT result = -1;
};

enum Check : int {
    kSent = 1,
    kPosted = 2,
    // Compare wParam, lParam or the answer as well.
    kWParam = 4,
    kLParam = 8,
    kResult = 16,
    // May be missing; a message that is there must still match it.
    kOptional = 32,
};

struct Expected {
    UINT message;
    int checks = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
};

class MessageRecorder {
public:
    // Writes down a message as it arrives; Answered then notes the result.
    std::size_t Arrived(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Answered(std::size_t at, LRESULT result);
    // Writes down the message, hands it to procedure and notes its answer:
    // the body of a recording window procedure.
    LRESULT Through(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Takes and dispatches every message there is now, as a program's loop
    // would, marking them posted; stops at WM_QUIT and returns TRUE then,
    // with its exit code in quit_code.
    bool Pump(WPARAM* quit_code = nullptr);

    std::vector<Received>& Log() { return log_; }
    const std::vector<Received>& Log() const { return log_; }
    std::vector<Received> LogOf(HWND window) const;
    void Clear() { log_.clear(); }

private:
    std::vector<Received> log_;
    bool dispatching_posted_ = false;
};

// Compares log with expected, in order: every message of the log must match
// the next entry, and only entries marked kOptional may be left out.
void ExpectSequence(const std::vector<Received>& log, const std::vector<Expected>& expected,
                    const char* context);

}  // namespace test
