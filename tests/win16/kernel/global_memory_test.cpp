/*
 * Exercises movable and fixed global memory blocks through their handles: contents, sizes,
 * addresses, lock counts and failures. A handle stays the same for the life of its block, while
 * the address may change whenever an unlocked movable block is resized. Blocks take their handles
 * from a table shared with other kinds, which the tests use to offer foreign handles and to fill
 * the table. The fixture compares the number of live blocks before and after each test, so a test
 * must free what it allocates.
 */
#include "win16/kernel/global_memory.h"

#include <gtest/gtest.h>
#include <sanitizer/asan_interface.h>

#include <cstring>
#include <string>
#include <vector>

#include "win16/kernel/handle_table.h"
#include "win16/kernel/memory_faults.h"

namespace {

using win16::HandleKind;

// Every test must give back each block it takes.
class GlobalMemory : public ::testing::Test {
protected:
    // Counts from what is live now, since the process may hold blocks of its own.
    void SetUp() override { blocks_ = win16::LiveHandleCount(HandleKind::GlobalMemory); }
    void TearDown() override {
        EXPECT_EQ(win16::LiveHandleCount(HandleKind::GlobalMemory), blocks_);
    }

    // Adds one to the lock count, which the caller must undo if the block is to move later.
    static char* Lock(HGLOBAL block) { return static_cast<char*>(GlobalLock(block)); }
    // Copies the bytes out before unlocking, so the result outlives any move. The lock and unlock
    // balance, so a lock the test already holds remains. The length comes from GlobalSize, so a
    // comparison checks the size as well.
    static std::string Bytes(HGLOBAL block) {
        std::string bytes(Lock(block), GlobalSize(block));
        GlobalUnlock(block);
        return bytes;
    }
    static void Fill(HGLOBAL block, char value) {
        std::memset(Lock(block), value, GlobalSize(block));
        GlobalUnlock(block);
    }

private:
    std::size_t blocks_ = 0;
};

TEST_F(GlobalMemory, ZeroInitOnAllocAndOnGrowth) {
    // Dirty memory first, so a reused allocation would show what was left in it.
    HGLOBAL dirty = GlobalAlloc(GMEM_MOVEABLE, 4096);
    ASSERT_NE(dirty, 0);
    Fill(dirty, '\xAB');
    ASSERT_EQ(GlobalFree(dirty), 0);

    HGLOBAL block = GlobalAlloc(GHND, 4096);
    ASSERT_NE(block, 0);
    EXPECT_EQ(Bytes(block), std::string(4096, '\0'));

    Fill(block, 'x');
    ASSERT_EQ(GlobalReAlloc(block, 16, GMEM_MOVEABLE), block);
    ASSERT_EQ(GlobalReAlloc(block, 10000, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
    EXPECT_EQ(GlobalSize(block), 10000u);
    // Bytes from 16 on held 'x' before the shrink. They must come back as zeros, because growth
    // counts from the current size and not from the largest size the block ever had.
    EXPECT_EQ(Bytes(block), std::string(16, 'x') + std::string(10000 - 16, '\0'));
    EXPECT_EQ(GlobalFree(block), 0);
}

TEST_F(GlobalMemory, UnlockedMovableBlockMovesAndMapsBack) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 64);
    ASSERT_NE(block, 0);
    // 13 bytes are the 12 characters and the terminator, which the string comparison after the
    // move relies on.
    std::memcpy(Lock(block), "picture list", 13);
    // FALSE here means the lock count has reached zero, not that the call failed.
    EXPECT_EQ(GlobalUnlock(block), FALSE);
    void* before = Lock(block);
    EXPECT_EQ(GlobalHandle(before), block);
    GlobalUnlock(block);

    // Even a resize to the same size moves it, so a kept address is caught.
    ASSERT_EQ(GlobalReAlloc(block, 64, 0), block);
    char* after = Lock(block);
    EXPECT_NE(after, before);
    EXPECT_STREQ(after, "picture list");
    EXPECT_EQ(GlobalHandle(after), block);
    // The old address is only compared and looked up, never read, since the block has left it.
    EXPECT_EQ(GlobalHandle(before), 0);
    // Only the start of a block maps back to its handle, not an address inside it.
    EXPECT_EQ(GlobalHandle(after + 1), 0);
    GlobalUnlock(block);

    ASSERT_EQ(GlobalReAlloc(block, 5, 0), block);
    EXPECT_EQ(Bytes(block), std::string("pictu"));
    EXPECT_EQ(GlobalFree(block), 0);
    EXPECT_EQ(GlobalHandle(after), 0);
}

TEST_F(GlobalMemory, BlocksThatMustStayPutResizeInPlaceOnly) {
    struct Case {
        const char* name;
        UINT flags;
        bool locked;
    };
    for (const Case& c :
         {Case{"locked movable", GMEM_MOVEABLE, true}, Case{"unlocked fixed", GMEM_FIXED, false}}) {
        SCOPED_TRACE(c.name);
        HGLOBAL block = GlobalAlloc(c.flags, 100);
        ASSERT_NE(block, 0);
        Fill(block, 'k');
        // The locked case keeps this lock until the block is freed; the fixed case gives it up at
        // once, as a fixed block must stay put even when unlocked.
        char* address = Lock(block);
        if (!c.locked)
            GlobalUnlock(block);

        // One byte more than the room of 100 would need a move, so the call fails and the block
        // keeps its size.
        EXPECT_EQ(GlobalReAlloc(block, 101, GMEM_ZEROINIT), 0);
        EXPECT_EQ(GlobalSize(block), 100u);

        ASSERT_EQ(GlobalReAlloc(block, 40, 0), block);
        EXPECT_EQ(GlobalSize(block), 40u);
        // Growing back within the room keeps the address and zeroes the new bytes.
        ASSERT_EQ(GlobalReAlloc(block, 100, GMEM_ZEROINIT), block);
        EXPECT_EQ(Lock(block), address);
        GlobalUnlock(block);
        EXPECT_EQ(Bytes(block), std::string(40, 'k') + std::string(60, '\0'));
        EXPECT_EQ(GlobalHandle(address), block);
        EXPECT_EQ(GlobalFree(block), 0);
    }
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build must report a caller that keeps an address across a
// move, or that reads past a block shrunk in place.
TEST_F(GlobalMemory, StaleAndShrunkBytesArePoisonedUnderAsan) {
    HGLOBAL moving = GlobalAlloc(GMEM_MOVEABLE, 32);
    ASSERT_NE(moving, 0);
    char* old_address = Lock(moving);
    GlobalUnlock(moving);
    ASSERT_EQ(GlobalReAlloc(moving, 32, 0), moving);
    // A resize to the same size still moves the block, so the address from before must now be off
    // limits.
    EXPECT_TRUE(__asan_address_is_poisoned(old_address));
    EXPECT_FALSE(__asan_address_is_poisoned(Lock(moving) + 31));
    GlobalUnlock(moving);

    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 64);
    ASSERT_NE(fixed, 0);
    char* address = Lock(fixed);
    ASSERT_EQ(GlobalReAlloc(fixed, 16, 0), fixed);
    EXPECT_FALSE(__asan_address_is_poisoned(address + 15));
    // Shrinking from 64 to 16 leaves bytes 0 to 15 usable and closes 16 to 63; growing back opens
    // them again.
    EXPECT_TRUE(__asan_address_is_poisoned(address + 16));
    EXPECT_TRUE(__asan_address_is_poisoned(address + 63));
    ASSERT_EQ(GlobalReAlloc(fixed, 64, 0), fixed);
    EXPECT_FALSE(__asan_address_is_poisoned(address + 63));
    EXPECT_EQ(GlobalFree(fixed), 0);
    EXPECT_EQ(GlobalFree(moving), 0);
}
#endif

TEST_F(GlobalMemory, LockCountsAndUnlockOfUnlockedBlock) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_NE(block, 0);
    EXPECT_EQ(GlobalUnlock(block), FALSE);
    void* first = GlobalLock(block);
    EXPECT_EQ(GlobalLock(block), first);
    // The count goes from 2 to 1, so the block is still locked and the result is TRUE. The next
    // unlock reaches 0 and gives FALSE.
    EXPECT_EQ(GlobalUnlock(block), TRUE);
    EXPECT_EQ(GlobalUnlock(block), FALSE);
    // The extra unlock did not leave the count below zero: the block can move.
    EXPECT_EQ(GlobalUnlock(block), FALSE);
    // Growing from 8 to 65536 bytes needs a move, which is possible only at a lock count of zero.
    ASSERT_EQ(GlobalReAlloc(block, 1 << 16, 0), block);
    EXPECT_EQ(GlobalSize(block), 1u << 16);
    // A locked block may be freed.
    ASSERT_NE(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalFree(block), 0);
}

TEST_F(GlobalMemory, HandlesThatNameNoBlockAreRefused) {
    int object = 0;
    HANDLE module = win16::AllocateHandle(HandleKind::Module, &object);
    ASSERT_NE(module, 0);
    HGLOBAL stale = GlobalAlloc(GHND, 8);
    ASSERT_NE(stale, 0);
    ASSERT_EQ(GlobalFree(stale), 0);

    // Zero, a live handle of another kind, and a handle whose block is already freed.
    for (HANDLE bad : {HANDLE{0}, module, stale}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(GlobalLock(bad), nullptr);
        EXPECT_EQ(GlobalUnlock(bad), FALSE);
        EXPECT_EQ(GlobalSize(bad), 0u);
        EXPECT_EQ(GlobalReAlloc(bad, 16, GMEM_MOVEABLE), 0);
        // GlobalFree gives back the handle on failure and 0 on success. For the zero handle the
        // two look alike.
        EXPECT_EQ(GlobalFree(bad), bad);
    }
    // The refused calls must not have released or changed the module's entry.
    EXPECT_EQ(win16::LookupHandle(module, HandleKind::Module), &object);
    EXPECT_TRUE(win16::ReleaseHandle(module, HandleKind::Module));
    EXPECT_EQ(GlobalHandle(nullptr), 0);
    EXPECT_EQ(GlobalHandle(&object), 0);
}

TEST_F(GlobalMemory, EmptyBlockHasAnAddressAndGrows) {
    for (UINT flags : {GMEM_MOVEABLE, GMEM_FIXED}) {
        HGLOBAL block = GlobalAlloc(flags, 0);
        ASSERT_NE(block, 0);
        EXPECT_EQ(GlobalSize(block), 0u);
        void* address = GlobalLock(block);
        ASSERT_NE(address, nullptr);
        EXPECT_EQ(GlobalHandle(address), block);
        GlobalUnlock(block);
        // The empty fixed block has no room for 3 bytes and may not move, even though GHND
        // contains GMEM_MOVEABLE. The movable one can.
        EXPECT_EQ(GlobalReAlloc(block, 3, GHND) != 0, flags == GMEM_MOVEABLE);
        EXPECT_EQ(GlobalFree(block), 0);
    }
}

TEST_F(GlobalMemory, OversizedRequestsFailAndLeaveTheBlock) {
    EXPECT_EQ(GlobalAlloc(GHND, (DWORD{1} << 30) + 1), 0);
    // So close to the top of a DWORD that adding even one byte to the size would wrap round to
    // zero.
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0xFFFFFFFF), 0);

    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_NE(block, 0);
    std::memcpy(Lock(block), "abcd", 4);
    GlobalUnlock(block);
    // A failed resize returns 0 but does not free the block, so the old handle must still be used
    // and freed.
    EXPECT_EQ(GlobalReAlloc(block, 0xFFFFFFFF, GHND), 0);
    EXPECT_EQ(Bytes(block), "abcd");
    EXPECT_EQ(GlobalFree(block), 0);
}

TEST_F(GlobalMemory, FaultHookFailsAllocationsAndLeavesBlocksIntact) {
    HGLOBAL kept = GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_NE(kept, 0);
    std::memcpy(Lock(kept), "keep", 4);
    void* address = GlobalLock(kept);
    GlobalUnlock(kept);
    // The second unlock pairs with the Lock inside memcpy. With a lock left over, the resize below
    // would fail for that reason and not because of the hook.
    GlobalUnlock(kept);
    {
        // Lets one allocation through and fails the later ones until the scope ends. An empty
        // block counts as an allocation too.
        win16::GlobalAllocFaults faults(1);
        HGLOBAL last = GlobalAlloc(GHND, 16);
        EXPECT_NE(last, 0);
        EXPECT_EQ(GlobalAlloc(GHND, 16), 0);
        EXPECT_EQ(GlobalAlloc(GHND, 0), 0);
        // A move needs an allocation, so it fails; the block keeps its
        // contents, size and address.
        EXPECT_EQ(GlobalReAlloc(kept, 8, GMEM_MOVEABLE), 0);
        EXPECT_EQ(Bytes(kept), "keep");
        EXPECT_EQ(GlobalHandle(address), kept);
        // Freeing never allocates.
        EXPECT_EQ(GlobalFree(last), 0);
    }
    HGLOBAL after = GlobalAlloc(GHND, 16);
    EXPECT_NE(after, 0);
    EXPECT_EQ(GlobalFree(after), 0);
    EXPECT_EQ(GlobalFree(kept), 0);
}

TEST_F(GlobalMemory, FullHandleTableFailsWithoutLeaking) {
    int object = 0;
    std::vector<HANDLE> held;
    // Takes handles until the table is full. They can all name the same object, since only the
    // slots matter here.
    for (HANDLE handle; (handle = win16::AllocateHandle(HandleKind::Module, &object)) != 0;) {
        held.push_back(handle);
    }
    // Memory is there but no handle is, so the allocation as a whole must fail. One released slot
    // is enough for the same request to succeed.
    EXPECT_EQ(GlobalAlloc(GHND, 1024), 0);
    ASSERT_TRUE(win16::ReleaseHandle(held.back(), HandleKind::Module));
    held.pop_back();
    HGLOBAL block = GlobalAlloc(GHND, 1024);
    EXPECT_NE(block, 0);
    EXPECT_EQ(GlobalFree(block), 0);
    for (HANDLE handle : held)
        ASSERT_TRUE(win16::ReleaseHandle(handle, HandleKind::Module));
}

}  // namespace
