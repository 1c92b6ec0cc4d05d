#include "win16/kernel/global_memory.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <unordered_map>

#include "win16/kernel/handle_table.h"
#include "win16/kernel/memory_faults.h"

namespace {

// No block may be larger: a size read from a damaged file must not take the
// machine's memory.
constexpr DWORD kLargestBlock = DWORD{1} << 30;

struct Block {
    char* data;
    // Bytes the caller may use, and bytes the allocation holds. They differ
    // after a block that could not move was shrunk in place.
    DWORD size;
    DWORD room;
    DWORD locks;
    bool moveable;
};

std::optional<std::size_t> successes_left;

// Each block's address, for GlobalHandle.
std::unordered_map<const void*, HGLOBAL>& Addresses() {
    static std::unordered_map<const void*, HGLOBAL> addresses;
    return addresses;
}

Block* Find(HGLOBAL handle) {
    return static_cast<Block*>(win16::LookupHandle(handle, win16::HandleKind::GlobalMemory));
}

// A fresh allocation of bytes, or nullptr. Zero bytes still get an address of
// their own, so that every block can be locked and found again.
char* Allocate(DWORD bytes) {
    if (bytes > kLargestBlock)
        return nullptr;
    if (successes_left) {
        if (*successes_left == 0)
            return nullptr;
        --*successes_left;
    }
    void* data = std::malloc(bytes);
    if (data == nullptr && bytes == 0)
        data = std::malloc(1);
    return static_cast<char*>(data);
}

// The bytes between size and room are not the caller's: under ASan touching
// them is reported, as touching memory past a real allocation would be.
void MarkUsable(Block& block, DWORD new_size) {
    ASAN_UNPOISON_MEMORY_REGION(block.data, block.room);
    block.size = new_size;
    ASAN_POISON_MEMORY_REGION(block.data + block.size, block.room - block.size);
}

void ZeroFrom(Block& block, DWORD old_size, UINT flags) {
    if ((flags & GMEM_ZEROINIT) != 0 && block.size > old_size) {
        std::memset(block.data + old_size, 0, block.size - old_size);
    }
}

// Moves an unlocked block to a fresh allocation, every time, so a caller that
// keeps an address across GlobalReAlloc reads freed memory and ASan says so.
bool Move(HGLOBAL handle, Block& block, DWORD bytes) {
    char* data = Allocate(bytes);
    if (data == nullptr)
        return false;
    auto& addresses = Addresses();
    try {
        addresses.emplace(data, handle);
    } catch (const std::bad_alloc&) {
        std::free(data);
        return false;
    }
    addresses.erase(block.data);
    std::memcpy(data, block.data, std::min(block.size, bytes));
    ASAN_UNPOISON_MEMORY_REGION(block.data, block.room);
    std::free(block.data);
    block.data = data;
    block.size = bytes;
    block.room = bytes;
    return true;
}

}  // namespace

namespace win16 {

void FailGlobalAllocAfter(std::size_t successes) {
    successes_left = successes;
}
void StopFailingGlobalAlloc() {
    successes_left.reset();
}

}  // namespace win16

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    char* data = Allocate(bytes);
    if (data == nullptr)
        return 0;
    auto* block = new (std::nothrow) Block{data, bytes, bytes, 0, (flags & GMEM_MOVEABLE) != 0};
    HGLOBAL handle =
        block == nullptr ? 0 : win16::AllocateHandle(win16::HandleKind::GlobalMemory, block);
    bool indexed = false;
    if (handle != 0) {
        try {
            indexed = Addresses().emplace(data, handle).second;
        } catch (const std::bad_alloc&) {
        }
    }
    if (!indexed) {
        if (handle != 0)
            win16::ReleaseHandle(handle, win16::HandleKind::GlobalMemory);
        delete block;
        std::free(data);
        return 0;
    }
    if ((flags & GMEM_ZEROINIT) != 0)
        std::memset(data, 0, bytes);
    return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, DWORD bytes, UINT flags) {
    Block* block = Find(handle);
    if (block == nullptr || bytes > kLargestBlock)
        return 0;
    const DWORD old_size = block->size;
    if (block->moveable && block->locks == 0) {
        if (!Move(handle, *block, bytes))
            return 0;
    } else {
        // A block that must stay put can only change within its room.
        if (bytes > block->room)
            return 0;
        MarkUsable(*block, bytes);
    }
    ZeroFrom(*block, old_size, flags);
    return handle;
}

LPVOID GlobalLock(HGLOBAL handle) {
    Block* block = Find(handle);
    if (block == nullptr)
        return nullptr;
    ++block->locks;
    return block->data;
}

BOOL GlobalUnlock(HGLOBAL handle) {
    Block* block = Find(handle);
    if (block == nullptr || block->locks == 0)
        return FALSE;
    --block->locks;
    return block->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    Block* block = Find(handle);
    if (block == nullptr)
        return handle;
    win16::ReleaseHandle(handle, win16::HandleKind::GlobalMemory);
    Addresses().erase(block->data);
    ASAN_UNPOISON_MEMORY_REGION(block->data, block->room);
    std::free(block->data);
    delete block;
    return 0;
}

HGLOBAL GlobalHandle(const void* address) {
    if (address == nullptr)
        return 0;
    const auto& addresses = Addresses();
    auto found = addresses.find(address);
    return found == addresses.end() ? 0 : found->second;
}

DWORD GlobalSize(HGLOBAL handle) {
    Block* block = Find(handle);
    return block == nullptr ? 0 : block->size;
}
