#pragma once

// A test hook for out-of-memory paths. Once armed, the given number of block
// allocations succeed and every one after them fails, as if memory had run
// out, until the hook is disarmed. An allocation is what GlobalAlloc makes,
// and what GlobalReAlloc makes when it moves a block; resizing in place and
// freeing are not counted and never fail.

#include <cstddef>

namespace win16 {

void FailGlobalAllocAfter(std::size_t successes);
void StopFailingGlobalAlloc();

// Arms the hook for the life of the object, so a failing test cannot leave it
// armed for the next one.
class GlobalAllocFaults {
public:
    explicit GlobalAllocFaults(std::size_t successes) { FailGlobalAllocAfter(successes); }
    ~GlobalAllocFaults() { StopFailingGlobalAlloc(); }
    GlobalAllocFaults(const GlobalAllocFaults&) = delete;
    GlobalAllocFaults& operator=(const GlobalAllocFaults&) = delete;
};

}  // namespace win16
