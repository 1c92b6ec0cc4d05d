#include "host/display_end.h"

#include <cstdio>
#include <cstdlib>

#include "platform/abort_proc.h"
#include "win16/user/qt/qt_backend.h"

namespace host {
namespace {

// A decode told to stop reads no more of its file; this is the time its
// thread may need on a loaded machine to get its turn and leave.
constexpr DWORD kDroppedDecodeWaitMs = 3000;

}  // namespace

int EndDisplay(int exit_code) {
    if (PxDroppedDecodesEnded(kDroppedDecodeWaitMs) == FALSE) {
        std::fflush(nullptr);
        std::_Exit(exit_code);
    }
    win16::user::StopQtBackend();
    return exit_code;
}

}  // namespace host
