/*
 * Builds and clears the window environment around each test and turns incoming messages into log
 * entries. A window from MakeWindow has RecordingProc as its procedure, which logs the message,
 * offers it to the test's answer function, falls back on DefWindowProc and then adds the result to
 * the log entry. The recorder and the answer are static, because a window procedure is a plain
 * function that has no fixture to reach. They therefore outlive a test, and both the constructor
 * and the destructor clear them.
 */
#include "tests/win16/user/message_recorder.h"

#include "win16/gdi/brush.h"
#include "win16/gdi/object_calls.h"

namespace win16::user::testing {
namespace {

// An empty function means that the test answers nothing; RecordingProc checks for that, since
// calling an empty std::function throws.
std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>& TheAnswer() {
    static std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> answer;
    return answer;
}

void RegisterRecorderClass() {
    // The class stays registered from one test to the next, so only the first fixture to get here
    // registers it.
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

test::MessageRecorder& UserTest::Recorder() {
    static test::MessageRecorder recorder;
    return recorder;
}

UserTest::UserTest() {
    SetEventSource(&source_);
    ResetMessageQueue();
    ResetInputState();
    RegisterRecorderClass();
    Log().clear();
    TheAnswer() = nullptr;
}

UserTest::~UserTest() {
    // This comes before the windows go, because destroying them sends messages through
    // RecordingProc, and the answer may refer to locals of the test body that has ended.
    TheAnswer() = nullptr;
    // The loop walks a copy, as DestroyWindow changes the list. Destroying a parent takes its
    // children along, so a later handle in the copy may no longer name a window.
    for (const HWND window : std::vector<HWND>(WindowList()))
        DestroyWindow(window);
    ResetMessageQueue();
    ResetInputState();
    // The source is a member and is destroyed right after this body, so it must not stay the
    // current one. It is kept until here because destroying windows still reports to it.
    SetEventSource(nullptr);
    Log().clear();
}

HWND UserTest::MakeWindow(DWORD style, HWND parent, int width, int height) {
    const HWND window =
        CreateWindowEx(0, kRecorderClass, "", style, 0, 0, width, height, parent, 0, 0, nullptr);
    EXPECT_NE(window, 0);
    // This empties the whole log, not just the entries of the new window, so a test has to make
    // its windows before the messages it wants to examine.
    Log().clear();
    return window;
}

void UserTest::Pump() {
    // The quit stays for the test to find.
    if (WPARAM code = 0; Recorder().Pump(&code))
        PostQuitMessage(code);
}

std::vector<Received>& UserTest::Log() {
    return Recorder().Log();
}

std::vector<Received> UserTest::LogOf(HWND window) {
    return Recorder().LogOf(window);
}

void UserTest::Answer(std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> answer) {
    TheAnswer() = std::move(answer);
}

LRESULT UserTest::RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The entry is kept by position, not by reference: handling a message can send others, which
    // add to the log before this result is filed.
    const std::size_t at = Recorder().Arrived(window, message, wParam, lParam);
    std::optional<LRESULT> answer;
    if (TheAnswer())
        answer = TheAnswer()(window, message, wParam, lParam);
    const LRESULT result =
        answer.has_value() ? *answer : DefWindowProc(window, message, wParam, lParam);
    Recorder().Answered(at, result);
    return result;
}

}  // namespace win16::user::testing
