#include "win16/kernel/handle_table.h"

#include <array>
#include <limits>

namespace win16 {
namespace {

struct Slot {
    HandleKind kind = HandleKind::None;
    void* object = nullptr;
};

constexpr std::size_t kSlots = std::size_t{std::numeric_limits<HANDLE>::max()} + 1;
constexpr std::size_t kKinds = std::size_t{std::numeric_limits<std::uint8_t>::max()} + 1;

// Slot 0 stays empty forever, so 0 can never be issued. The table is plain
// data, constant-initialized: objects built during static initialization may
// take handles before main without an order problem.
struct Table {
    std::array<Slot, kSlots> slots{};
    std::array<std::size_t, kKinds> live_by_kind{};
    std::size_t live = 0;
    HANDLE last_issued = 0;
};

constinit Table table;

std::size_t KindIndex(HandleKind kind) {
    return static_cast<std::size_t>(kind);
}

}  // namespace

HANDLE AllocateHandle(HandleKind kind, void* object) {
    if (kind == HandleKind::None || table.live == kSlots - 1)
        return 0;
    // Some slot is free, so the walk ends within one round of the table; it
    // skips 0 when it wraps.
    HANDLE candidate = table.last_issued;
    do {
        ++candidate;
    } while (candidate == 0 || table.slots[candidate].kind != HandleKind::None);
    table.slots[candidate] = {kind, object};
    ++table.live;
    ++table.live_by_kind[KindIndex(kind)];
    table.last_issued = candidate;
    return candidate;
}

void* LookupHandle(HANDLE handle, HandleKind kind) {
    if (handle == 0 || kind == HandleKind::None)
        return nullptr;
    const Slot& slot = table.slots[handle];
    return slot.kind == kind ? slot.object : nullptr;
}

HandleKind KindOfHandle(HANDLE handle) {
    return table.slots[handle].kind;
}

bool ReleaseHandle(HANDLE handle, HandleKind kind) {
    if (handle == 0 || kind == HandleKind::None)
        return false;
    Slot& slot = table.slots[handle];
    if (slot.kind != kind)
        return false;
    slot = {};
    --table.live;
    --table.live_by_kind[KindIndex(kind)];
    return true;
}

std::size_t LiveHandleCount(HandleKind kind) {
    if (kind == HandleKind::None)
        return 0;
    return table.live_by_kind[KindIndex(kind)];
}

}  // namespace win16
