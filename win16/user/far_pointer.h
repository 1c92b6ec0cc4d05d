#pragma once

// Addresses as 32-bit values. The program passes pointers in LPARAM and LONG
// fields (WM_CREATE's CREATESTRUCT, a modal loop's MSG for the message
// filter, a dialog's creation parameter, a window procedure in GWL_WNDPROC),
// and those are 32 bits wide here while addresses are 64. Each address gets a
// stand-in value from a table; a value that names no address gives nullptr,
// so a stale or made-up one is never dereferenced. 0 is nullptr both ways.

#include "win16/kernel/types.h"

namespace win16 {

// The lasting value of an address: the same address always gives the same
// value, and it stays valid for the rest of the run. For the program's
// procedures and its long-lived state.
[[nodiscard]] LONG FarAddress(const void* address);
// The address behind a value, else nullptr.
void* NearAddress(LONG value);

template <typename T>
T* FarObject(LONG value) {
    return static_cast<T*>(NearAddress(value));
}
template <typename F>
[[nodiscard]] LONG FarProcAddress(F procedure) {
    return FarAddress(reinterpret_cast<const void*>(procedure));
}
template <typename F>
F FarProc(LONG value) {
    return reinterpret_cast<F>(NearAddress(value));
}

// A value for an object that lives only during a call (a CREATESTRUCT on the
// stack): it names the address until the end of this scope, unless the
// address already had a lasting value, which is then used and kept.
class ScopedFarAddress {
public:
    explicit ScopedFarAddress(const void* address);
    ~ScopedFarAddress();
    ScopedFarAddress(const ScopedFarAddress&) = delete;
    ScopedFarAddress& operator=(const ScopedFarAddress&) = delete;

    LONG value() const { return value_; }

private:
    LONG value_;
    bool owned_;
};

}  // namespace win16
