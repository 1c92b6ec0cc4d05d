#pragma once

// Procedure instances. With one module and one data segment an instance is
// the procedure itself; the count of live ones lets tests see them freed.

#include "win16/user/user_types.h"

// The procedure itself; nullptr for nullptr.
FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC procedure);

template <typename F>
F MakeProcInstance(F procedure, HINSTANCE instance) {
    return reinterpret_cast<F>(MakeProcInstance(reinterpret_cast<FARPROC>(procedure), instance));
}
template <typename F>
void FreeProcInstance(F procedure) {
    FreeProcInstance(reinterpret_cast<FARPROC>(procedure));
}

namespace win16::user {

// Instances made and not yet freed.
int LiveProcInstanceCount();

}  // namespace win16::user
