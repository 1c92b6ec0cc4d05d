#include "tests/win16/user/message_recorder.h"

#include <string>

#include "win16/gdi/brush.h"
#include "win16/gdi/object_calls.h"

namespace win16::user::testing {
namespace {

std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>& TheAnswer() {
    static std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> answer;
    return answer;
}

void RegisterRecorderClass() {
    if (FindWindowClass(kRecorderClass) != nullptr)
        return;
    const WNDCLASS window_class{.style = 0,
                                .lpfnWndProc = UserTest::RecordingProc,
                                .cbClsExtra = 0,
                                .cbWndExtra = 8,
                                .hInstance = 0,
                                .hIcon = 0,
                                .hCursor = 0,
                                .hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH)),
                                .lpszMenuName = nullptr,
                                .lpszClassName = kRecorderClass};
    ASSERT_NE(RegisterClass(&window_class), 0);
}

}  // namespace

bool UserTest::dispatching_posted_ = false;

UserTest::UserTest() {
    SetEventSource(&source_);
    ResetMessageQueue();
    ResetInputState();
    RegisterRecorderClass();
    Log().clear();
    TheAnswer() = nullptr;
}

UserTest::~UserTest() {
    TheAnswer() = nullptr;
    for (const HWND window : std::vector<HWND>(WindowList()))
        DestroyWindow(window);
    ResetMessageQueue();
    ResetInputState();
    SetEventSource(nullptr);
    Log().clear();
}

HWND UserTest::MakeWindow(DWORD style, HWND parent, int width, int height) {
    const HWND window =
        CreateWindowEx(0, kRecorderClass, "", style, 0, 0, width, height, parent, 0, 0, nullptr);
    EXPECT_NE(window, 0);
    Log().clear();
    return window;
}

void UserTest::Pump() {
    MSG message;
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(message.wParam);
            return;
        }
        dispatching_posted_ = true;
        DispatchMessage(&message);
        dispatching_posted_ = false;
    }
}

std::vector<Received>& UserTest::Log() {
    static std::vector<Received> log;
    return log;
}

std::vector<Received> UserTest::LogOf(HWND window) {
    std::vector<Received> mine;
    for (const Received& received : Log()) {
        if (received.hwnd == window)
            mine.push_back(received);
    }
    return mine;
}

void UserTest::Answer(std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> answer) {
    TheAnswer() = std::move(answer);
}

LRESULT UserTest::RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only the outermost message of a dispatch was posted; what it sends is sent.
    const bool posted = dispatching_posted_;
    dispatching_posted_ = false;
    Log().push_back({window, message, wParam, lParam, posted});
    if (TheAnswer()) {
        if (const std::optional<LRESULT> answer = TheAnswer()(window, message, wParam, lParam))
            return *answer;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void ExpectSequence(const std::vector<Received>& log, const std::vector<Expected>& expected,
                    const char* context) {
    std::string got;
    for (const Received& received : log)
        got += std::to_string(received.message) + (received.posted ? "p " : "s ");
    ASSERT_EQ(log.size(), expected.size()) << context << ": got " << got;
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].message, expected[i].message) << context << " #" << i << ": got " << got;
        if (expected[i].checks & kSent) {
            EXPECT_FALSE(log[i].posted) << context << " #" << i << " should be sent";
        }
        if (expected[i].checks & kPosted) {
            EXPECT_TRUE(log[i].posted) << context << " #" << i << " should be posted";
        }
        if (expected[i].checks & kWParam) {
            EXPECT_EQ(log[i].wParam, expected[i].wParam) << context << " #" << i;
        }
    }
}

}  // namespace win16::user::testing
