#include "host/display_end.h"

#include <cstdio>
#include <cstdlib>

#include "platform/abort_proc.h"
#include "win16/user/qt/qt_backend.h"

namespace host {
namespace {

// A decode told to stop reads no more of its file, but the reader still
// finishes the rows of what it read, which on a loaded machine can take a
// second. The window is gone by now; past this wait the process ends at
// once rather than be seen to hang on.
constexpr DWORD kDroppedDecodeWaitMs = 250;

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
