#include "win16/kernel/handle_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using win16::AllocateHandle;
using win16::HandleKind;
using win16::KindOfHandle;
using win16::LiveHandleCount;
using win16::LookupHandle;
using win16::ReleaseHandle;

// Other code in the process may hold handles of its own, so the tests count
// from what is live when they start.
std::size_t LiveHandles() {
    return LiveHandleCount(HandleKind::Module) + LiveHandleCount(HandleKind::GlobalMemory);
}

TEST(HandleTable, LookupChecksKindAndLiveness) {
    int object = 0;
    const std::size_t modules = LiveHandleCount(HandleKind::Module);
    HANDLE handle = AllocateHandle(HandleKind::Module, &object);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(LookupHandle(handle, HandleKind::Module), &object);
    EXPECT_EQ(KindOfHandle(handle), HandleKind::Module);
    EXPECT_EQ(LiveHandleCount(HandleKind::Module), modules + 1);

    // A handle of the wrong kind is neither found nor released.
    EXPECT_EQ(LookupHandle(handle, HandleKind::GlobalMemory), nullptr);
    EXPECT_FALSE(ReleaseHandle(handle, HandleKind::GlobalMemory));
    EXPECT_EQ(LookupHandle(handle, HandleKind::Module), &object);

    // A released handle is stale: it names nothing and cannot be released twice.
    EXPECT_TRUE(ReleaseHandle(handle, HandleKind::Module));
    EXPECT_EQ(LookupHandle(handle, HandleKind::Module), nullptr);
    EXPECT_EQ(KindOfHandle(handle), HandleKind::None);
    EXPECT_FALSE(ReleaseHandle(handle, HandleKind::Module));
    EXPECT_EQ(LiveHandleCount(HandleKind::Module), modules);
}

TEST(HandleTable, ZeroAndNoneAreNeverLive) {
    int object = 0;
    EXPECT_EQ(AllocateHandle(HandleKind::None, &object), 0);
    EXPECT_EQ(LookupHandle(0, HandleKind::Module), nullptr);
    EXPECT_EQ(KindOfHandle(0), HandleKind::None);
    EXPECT_FALSE(ReleaseHandle(0, HandleKind::Module));
    EXPECT_EQ(LiveHandleCount(HandleKind::None), 0u);
}

TEST(HandleTable, FreedHandleIsNotReusedSoon) {
    int object = 0;
    HANDLE freed = AllocateHandle(HandleKind::Module, &object);
    ASSERT_NE(freed, 0);
    ASSERT_TRUE(ReleaseHandle(freed, HandleKind::Module));
    std::vector<HANDLE> issued;
    for (int i = 0; i < 1000; ++i) {
        issued.push_back(AllocateHandle(HandleKind::Module, &object));
        ASSERT_NE(issued.back(), 0);
        // Freeing at once keeps the table nearly empty, the case where a
        // newest-free-first table would hand back the same value every time.
        ASSERT_TRUE(ReleaseHandle(issued.back(), HandleKind::Module));
    }
    EXPECT_EQ(std::count(issued.begin(), issued.end(), freed), 0);
    std::sort(issued.begin(), issued.end());
    EXPECT_EQ(std::adjacent_find(issued.begin(), issued.end()), issued.end());
}

TEST(HandleTable, FullTableRefusesThenRecovers) {
    int object = 0;
    const std::size_t free_slots = 65535 - LiveHandles();
    // The handle freed just before filling must be the last one issued: every
    // other free value comes first.
    HANDLE freed = AllocateHandle(HandleKind::Module, &object);
    ASSERT_NE(freed, 0);
    ASSERT_TRUE(ReleaseHandle(freed, HandleKind::Module));

    std::vector<HANDLE> held;
    held.reserve(free_slots);
    for (HANDLE handle; (handle = AllocateHandle(HandleKind::Module, &object)) != 0;) {
        held.push_back(handle);
        ASSERT_LE(held.size(), free_slots);
    }
    ASSERT_EQ(held.size(), free_slots);
    EXPECT_EQ(held.back(), freed);
    EXPECT_EQ(AllocateHandle(HandleKind::GlobalMemory, &object), 0);

    // One free slot is found and issued again, whatever its place in the table.
    const HANDLE middle = held[held.size() / 2];
    ASSERT_TRUE(ReleaseHandle(middle, HandleKind::Module));
    EXPECT_EQ(AllocateHandle(HandleKind::GlobalMemory, &object), middle);
    EXPECT_EQ(LookupHandle(middle, HandleKind::GlobalMemory), &object);
    ASSERT_TRUE(ReleaseHandle(middle, HandleKind::GlobalMemory));
    held[held.size() / 2] = AllocateHandle(HandleKind::Module, &object);

    for (HANDLE handle : held)
        ASSERT_TRUE(ReleaseHandle(handle, HandleKind::Module));
    EXPECT_EQ(LiveHandles(), 65535 - free_slots);
    HANDLE again = AllocateHandle(HandleKind::Module, &object);
    EXPECT_NE(again, 0);
    EXPECT_TRUE(ReleaseHandle(again, HandleKind::Module));
}

}  // namespace
