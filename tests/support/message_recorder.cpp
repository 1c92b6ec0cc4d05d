/*
 * Logs the messages a window procedure receives and compares the log with an expected sequence.
 * Pump marks a message as posted just before dispatching it, Arrived takes that mark and clears
 * it, and Through records the message, calls the procedure and fills in its result. ExpectSequence
 * then walks the log and the expected entries side by side.
 */
#include "tests/support/message_recorder.h"

#include <sstream>
#include <string>

#include "win16/user/message_queue.h"
#include "win16/user/messages.h"

namespace test {
namespace {

// The message number must be equal; the other fields count only where their check bit is set. The
// window is not compared, so a log of several windows should go through LogOf first.
bool Matches(const Received& got, const Expected& want) {
    return got.message == want.message && !((want.checks & kSent) && got.posted) &&
           !((want.checks & kPosted) && !got.posted) &&
           !((want.checks & kWParam) && got.wParam != want.wParam) &&
           !((want.checks & kLParam) && got.lParam != want.lParam) &&
           !((want.checks & kResult) && got.result != want.result);
}

std::string Describe(const std::vector<Received>& log) {
    std::ostringstream out;
    out << std::hex;
    for (const Received& got : log)
        out << "0x" << got.message << (got.posted ? "p" : "s") << "(" << got.wParam
            << ")=" << got.result << " ";
    return out.str();
}

std::string Describe(const std::vector<Expected>& expected) {
    std::ostringstream out;
    out << std::hex;
    for (const Expected& want : expected)
        out << "0x" << want.message << ((want.checks & kOptional) ? "?" : "") << " ";
    return out.str();
}

}  // namespace

std::size_t MessageRecorder::Arrived(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only the outermost message of a dispatch was posted; what it sends is sent.
    const bool posted = dispatching_posted_;
    dispatching_posted_ = false;
    log_.push_back({window, message, wParam, lParam, posted});
    // An index and not a reference, because messages sent while this one is handled append to the
    // log and may move its elements.
    return log_.size() - 1;
}

void MessageRecorder::Answered(std::size_t at, LRESULT result) {
    // The log may have become shorter by the time the procedure returns, so an index past its end
    // is ignored.
    if (at < log_.size())
        log_[at].result = result;
}

LRESULT MessageRecorder::Through(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                                 LPARAM lParam) {
    // Recorded before the call, so that messages the procedure sends come after the one that
    // caused them.
    const std::size_t at = Arrived(window, message, wParam, lParam);
    const LRESULT result = procedure(window, message, wParam, lParam);
    Answered(at, result);
    return result;
}

bool MessageRecorder::Pump(WPARAM* quit_code) {
    MSG message;
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            if (quit_code != nullptr)
                *quit_code = message.wParam;
            // Stops at WM_QUIT and leaves later messages in the queue; false means the queue ran
            // empty without one.
            return true;
        }
        dispatching_posted_ = true;
        DispatchMessage(&message);
        // Cleared again in case the dispatch reached no recorded window, or the next sent message
        // would pass for a posted one.
        dispatching_posted_ = false;
    }
    return false;
}

std::vector<Received> MessageRecorder::LogOf(HWND window) const {
    std::vector<Received> mine;
    for (const Received& received : log_) {
        if (received.hwnd == window)
            mine.push_back(received);
    }
    return mine;
}

void ExpectSequence(const std::vector<Received>& log, const std::vector<Expected>& expected,
                    const char* context) {
    std::size_t got = 0;
    std::size_t want = 0;
    while (got < log.size() && want < expected.size()) {
        if (Matches(log[got], expected[want])) {
            ++got;
            // An optional entry that matches is used up without looking ahead, so an optional
            // WM_PAINT followed by a required one needs two in the log.
            ++want;
        } else if (expected[want].checks & kOptional) {
            ++want;
        } else {
            break;
        }
    }
    // The log may end before the trailing optional entries, which are then passed over; a required
    // one left here makes the check below fail.
    while (want < expected.size() && (expected[want].checks & kOptional))
        ++want;
    EXPECT_TRUE(got == log.size() && want == expected.size())
        << context << ": message #" << got << " does not match entry #" << want
        << "\n  got:      " << Describe(log) << "\n  expected: " << Describe(expected);
}

}  // namespace test
