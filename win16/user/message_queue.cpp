#include "win16/user/message_queue.h"

#include <atomic>
#include <cstring>
#include <deque>

#include "win16/kernel/text.h"
#include "win16/kernel/tick_count.h"
#include "win16/user/atom_table.h"
#include "win16/user/event_source.h"
#include "win16/user/far_pointer.h"
#include "win16/user/input_state.h"
#include "win16/user/key_state.h"
#include "win16/user/messages.h"
#include "win16/user/set_cursor_message.h"
#include "win16/user/timer_table.h"
#include "win16/user/virtual_keys.h"
#include "win16/user/window.h"
#include "win16/user/window_cleanup.h"
#include "win16/user/window_record.h"

namespace win16::user {
namespace {

// More than any burst of input; a program that posts without ever reading
// sees PostMessage fail rather than the memory run out.
constexpr std::size_t kMostQueued = 4096;

struct QueuedMessage {
    MSG message;
    // The character a key typed, as the event source saw it, NUL-terminated.
    char character[3];
    bool has_character;
    // From the screen rather than the program: a mouse message of it asks
    // for the cursor.
    bool from_input = false;
    // For a key from the screen: the modifiers held with it.
    BYTE modifiers = 0;
};

struct Queue {
    std::deque<QueuedMessage> posted;
    bool quit_pending = false;
    int quit_code = 0;
    // The key message taken last, for TranslateMessage.
    QueuedMessage last_key{};
    // The keyboard message from the screen taken last, for its modifiers.
    QueuedMessage last_input_key{};
    LONG last_time = 0;
    POINT last_position{0, 0};
    DialogMessageHandler dialog_handler = nullptr;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

// PostQuitMessageFromSignal sets these; the code comes first, then the flag.
std::atomic<int> signalled_quit_code{0};
std::atomic<bool> signalled_quit{false};

bool InRange(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool IsKeyDown(UINT message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}

bool IsInputKey(const QueuedMessage& queued) {
    return queued.from_input && queued.message.message >= WM_KEYFIRST &&
           queued.message.message <= WM_KEYLAST;
}

MSG Stamped(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG made{.hwnd = window,
             .message = message,
             .wParam = wParam,
             .lParam = lParam,
             .time = GetTickCount(),
             .pt = {0, 0}};
    GetCursorPos(&made.pt);
    return made;
}

BOOL Post(const MSG& message, const char* character, bool from_input = false, BYTE modifiers = 0) {
    Queue& queue = TheQueue();
    if (message.hwnd != 0 && !IsWindow(message.hwnd))
        return FALSE;
    // Moves of the mouse coalesce, as they do on Windows: only the newest
    // position waits.
    if (message.message == WM_MOUSEMOVE && !queue.posted.empty() &&
        queue.posted.back().message.message == WM_MOUSEMOVE &&
        queue.posted.back().message.hwnd == message.hwnd &&
        queue.posted.back().from_input == from_input) {
        queue.posted.back().message = message;
        return TRUE;
    }
    if (queue.posted.size() >= kMostQueued)
        return FALSE;
    QueuedMessage queued{.message = message,
                         .character = {},
                         .has_character = false,
                         .from_input = from_input,
                         .modifiers = modifiers};
    if (character != nullptr) {
        queued.has_character = true;
        CopyFitted(queued.character, character);
    }
    queue.posted.push_back(queued);
    return TRUE;
}

bool IsPaintable(HWND window) {
    const WindowRecord* record = LookupWindow(window);
    return record != nullptr && record->needs_paint && IsWindowVisible(window);
}

// The next message by the queue's order, taken when remove is set.
bool NextMessage(MSG* out, HWND window, UINT first, UINT last, bool remove) {
    Queue& queue = TheQueue();
    if (signalled_quit.exchange(false))
        PostQuitMessage(signalled_quit_code.load());
    if (remove)
        SendPendingSetCursor();
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        // Keys typed ahead belong to no window until they are read, as in
        // Windows' system queue: those whose window went meanwhile (a dialog
        // that ended) go to the one that has the focus now, or are lost when
        // none has.
        while (it != queue.posted.end() && it->message.hwnd == 0 && IsInputKey(*it)) {
            it->message.hwnd = GetFocus() != 0 ? GetFocus() : GetActiveWindow();
            if (it->message.hwnd == 0)
                it = queue.posted.erase(it);
        }
        if (it == queue.posted.end())
            break;
        if ((window != 0 && it->message.hwnd != window) ||
            !InRange(it->message.message, first, last))
            continue;
        *out = it->message;
        if (remove) {
            if (IsKeyDown(out->message))
                queue.last_key = *it;
            if (IsInputKey(*it))
                queue.last_input_key = *it;
            const bool from_input = it->from_input;
            queue.posted.erase(it);
            // Taking a mouse message is when Windows asks for the cursor.
            if (from_input)
                SendSetCursorFor(*out);
        }
        return true;
    }
    // The quit request belongs to the queue, not to a window, so a loop that
    // waits on one window still sees it.
    if (queue.quit_pending && InRange(WM_QUIT, first, last)) {
        *out = Stamped(0, WM_QUIT, static_cast<WPARAM>(queue.quit_code), 0);
        if (remove)
            queue.quit_pending = false;
        return true;
    }
    if (InRange(WM_PAINT, first, last)) {
        for (const HWND candidate : WindowList()) {
            if ((window == 0 || candidate == window) && IsPaintable(candidate)) {
                *out = Stamped(candidate, WM_PAINT, 0, 0);
                return true;
            }
        }
    }
    if (InRange(WM_TIMER, first, last)) {
        if (const std::optional<MSG> timer = DueTimerMessage(window, remove)) {
            *out = *timer;
            GetCursorPos(&out->pt);
            return true;
        }
    }
    return false;
}

void NoteTaken(const MSG& message) {
    NoteKeyMessage(message);
    TheQueue().last_time = static_cast<LONG>(message.time);
    TheQueue().last_position = message.pt;
}

// The character a key types when the event source gave none: what the key
// gives with no shift key held.
char CharacterOfKey(WPARAM key) {
    if (key >= 'A' && key <= 'Z')
        return static_cast<char>(key - 'A' + 'a');
    if (key >= '0' && key <= '9')
        return static_cast<char>(key);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return static_cast<char>('0' + (key - VK_NUMPAD0));
    switch (key) {
        case VK_SPACE:
            return ' ';
        case VK_RETURN:
            return '\r';
        case VK_BACK:
            return '\b';
        case VK_TAB:
            return '\t';
        case VK_ESCAPE:
            return '\x1B';
        case VK_MULTIPLY:
            return '*';
        case VK_ADD:
            return '+';
        case VK_SUBTRACT:
            return '-';
        case VK_DECIMAL:
            return '.';
        case VK_DIVIDE:
            return '/';
        default:
            return '\0';
    }
}

bool SameMessage(const MSG& a, const MSG& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam &&
           a.lParam == b.lParam && a.time == b.time;
}

}  // namespace

void DropQueuedMessages(HWND window) {
    for (QueuedMessage& queued : TheQueue().posted)
        if (queued.message.hwnd == window && IsInputKey(queued))
            queued.message.hwnd = 0;
    std::erase_if(TheQueue().posted, [window](const QueuedMessage& queued) {
        return queued.message.hwnd == window && window != 0;
    });
}

void SetDialogMessageHandler(DialogMessageHandler handler) {
    TheQueue().dialog_handler = handler;
}

BOOL PostKeyMessage(HWND window, UINT message, WPARAM key, LPARAM lParam, const char* character,
                    BYTE modifiers) {
    return Post(Stamped(window, message, key, lParam), character != nullptr ? character : "", true,
                modifiers);
}

BYTE KeyModifiersOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const MSG& taken = TheQueue().last_input_key.message;
    if (taken.hwnd == window && taken.message == message && taken.wParam == wParam &&
        taken.lParam == lParam && IsWindow(window))
        return TheQueue().last_input_key.modifiers;
    BYTE held = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        held |= kShiftHeld;
    if (GetKeyState(VK_CONTROL) < 0)
        held |= kControlHeld;
    if (GetKeyState(VK_MENU) < 0)
        held |= kAltHeld;
    return held;
}

BOOL PostMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Post(Stamped(window, message, wParam, lParam), nullptr, true);
}

void PostQuitMessageFromSignal(int exit_code) {
    signalled_quit_code.store(exit_code);
    signalled_quit.store(true);
    CurrentEventSource().WakeUp();
}

void ResetMessageQueue() {
    Queue& queue = TheQueue();
    queue.posted.clear();
    queue.quit_pending = false;
    queue.quit_code = 0;
    queue.last_key = {};
    queue.last_input_key = {};
    signalled_quit.store(false);
    ResetSetCursorMessage();
}

}  // namespace win16::user

using win16::user::TheQueue;

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return win16::user::Post(win16::user::Stamped(window, message, wParam, lParam), nullptr);
}

void PostQuitMessage(int exit_code) {
    TheQueue().quit_pending = true;
    TheQueue().quit_code = exit_code;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const win16::user::WindowRecord* record = win16::user::LookupWindow(window);
    if (record == nullptr || record->procedure == nullptr)
        return 0;
    return record->procedure(window, message, wParam, lParam);
}

BOOL GetMessage(MSG* message, HWND window, UINT first, UINT last) {
    if (message == nullptr)
        return FALSE;
    for (;;) {
        if (win16::user::NextMessage(message, window, first, last, true)) {
            win16::user::NoteTaken(*message);
            return message->message == WM_QUIT ? FALSE : TRUE;
        }
        std::optional<DWORD> wait;
        if (win16::user::InRange(WM_TIMER, first, last))
            wait = win16::user::TimeUntilNextTimer(window);
        win16::user::CurrentEventSource().WaitForEvents(wait.value_or(win16::user::INFINITE));
    }
}

BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT flags) {
    if (message == nullptr ||
        !win16::user::NextMessage(message, window, first, last, (flags & PM_REMOVE) != 0))
        return FALSE;
    win16::user::NoteTaken(*message);
    return TRUE;
}

BOOL TranslateMessage(const MSG* message) {
    if (message == nullptr || !win16::user::IsKeyDown(message->message))
        return FALSE;
    const UINT typed = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    char fallback[2] = {win16::user::CharacterOfKey(message->wParam), '\0'};
    const win16::user::QueuedMessage& last_key = TheQueue().last_key;
    const char* character =
        last_key.has_character && win16::user::SameMessage(last_key.message, *message)
            ? last_key.character
            : fallback;
    if (character[0] == '\0' || !IsWindow(message->hwnd))
        return FALSE;
    // The characters go in front of the input that followed the key, as the
    // program's own posts came before input on Windows: a key's WM_CHAR comes
    // before its WM_KEYUP.
    auto& posted = TheQueue().posted;
    auto at = posted.begin();
    for (const char* byte = character; *byte != '\0'; ++byte) {
        const MSG typed_message =
            win16::user::Stamped(message->hwnd, typed, static_cast<BYTE>(*byte), message->lParam);
        at = posted.insert(at, {.message = typed_message, .character = {}, .has_character = false});
        ++at;
    }
    return TRUE;
}

LRESULT DispatchMessage(const MSG* message) {
    if (message == nullptr)
        return 0;
    if (message->message == WM_TIMER && message->lParam != 0) {
        // A number that names no address of ours is not called.
        if (const auto procedure = win16::FarProc<TIMERPROC>(message->lParam)) {
            procedure(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
            return 0;
        }
    }
    return SendMessage(message->hwnd, message->message, message->wParam, message->lParam);
}

LONG GetMessageTime() {
    return TheQueue().last_time;
}

DWORD GetMessagePos() {
    const POINT& position = TheQueue().last_position;
    return static_cast<DWORD>(
        MAKELONG(static_cast<WORD>(position.x), static_cast<WORD>(position.y)));
}

UINT RegisterWindowMessage(LPCSTR name) {
    return win16::user::AddNameAtom(name);
}

BOOL IsDialogMessage(HWND dialog, MSG* message) {
    const win16::user::DialogMessageHandler handler = TheQueue().dialog_handler;
    if (handler == nullptr || message == nullptr || !IsWindow(dialog))
        return FALSE;
    return handler(dialog, message);
}
