#pragma once

// Uses up the handle table for the life of the object, all but a chosen
// number of handles, as a run whose objects have taken every handle would:
// from then on that many device contexts, bitmaps or blocks can still be
// made, and every one after them fails as it would for want of memory.

#include <cstddef>
#include <vector>

#include "win16/kernel/global_memory.h"

namespace test {

class HandleReserve {
public:
    explicit HandleReserve(std::size_t spare) {
        // Blocks are the cheapest objects with a handle; the table runs out
        // long before memory does.
        for (HGLOBAL block; (block = GlobalAlloc(GMEM_MOVEABLE, 1)) != 0;)
            blocks_.push_back(block);
        for (std::size_t i = 0; i < spare && !blocks_.empty(); ++i) {
            GlobalFree(blocks_.back());
            blocks_.pop_back();
        }
    }
    ~HandleReserve() { Release(); }
    HandleReserve(const HandleReserve&) = delete;
    HandleReserve& operator=(const HandleReserve&) = delete;

    // Gives every handle back.
    void Release() {
        for (const HGLOBAL block : blocks_)
            GlobalFree(block);
        blocks_.clear();
    }

private:
    std::vector<HGLOBAL> blocks_;
};

}  // namespace test
