#include "win16/user/hooks.h"

#include <algorithm>
#include <vector>

#include "win16/user/far_pointer.h"
#include "win16/user/messages.h"

namespace {

// Newest first: CallMsgFilter starts at the front.
std::vector<HOOKPROC>& Chain() {
    static std::vector<HOOKPROC> chain;
    return chain;
}

// The hooks being called, innermost last, so DefHookProc knows where the
// chain goes on even when a program's saved "previous hook" is stale.
std::vector<HOOKPROC>& Running() {
    static std::vector<HOOKPROC> running;
    return running;
}

bool Installed(HOOKPROC procedure) {
    return std::find(Chain().begin(), Chain().end(), procedure) != Chain().end();
}

LRESULT Run(HOOKPROC procedure, int code, WPARAM wParam, LPARAM lParam) {
    Running().push_back(procedure);
    const LRESULT result = procedure(code, wParam, lParam);
    Running().pop_back();
    return result;
}

}  // namespace

HOOKPROC SetWindowsHook(int kind, HOOKPROC procedure) {
    if (kind != WH_MSGFILTER || procedure == nullptr || Installed(procedure))
        return nullptr;
    const HOOKPROC previous = Chain().empty() ? nullptr : Chain().front();
    Chain().insert(Chain().begin(), procedure);
    return previous;
}

BOOL UnhookWindowsHook(int kind, HOOKPROC procedure) {
    if (kind != WH_MSGFILTER)
        return FALSE;
    return std::erase(Chain(), procedure) != 0 ? TRUE : FALSE;
}

LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, HOOKPROC* next) {
    HOOKPROC following = nullptr;
    const auto current = Running().empty()
                             ? Chain().end()
                             : std::find(Chain().begin(), Chain().end(), Running().back());
    if (current != Chain().end()) {
        if (current + 1 != Chain().end())
            following = *(current + 1);
    } else if (next != nullptr && Installed(*next)) {
        // Outside a hook, or the running one was just taken out of the chain:
        // trust the saved hook only while it is still installed.
        following = *next;
    }
    if (next != nullptr)
        *next = following;
    return following != nullptr ? Run(following, code, wParam, lParam) : 0;
}

BOOL CallMsgFilter(MSG* message, int code) {
    if (message == nullptr || Chain().empty())
        return FALSE;
    const win16::ScopedFarAddress address(message);
    return Run(Chain().front(), code, 0, address.value()) != 0 ? TRUE : FALSE;
}
