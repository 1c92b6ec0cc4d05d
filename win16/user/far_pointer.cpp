#include "win16/user/far_pointer.h"

#include <unordered_map>

namespace win16 {
namespace {

struct Entry {
    const void* address;
    // Set once FarAddress handed the value out, so no scope may end it.
    bool lasting;
};

struct FarTable {
    std::unordered_map<LONG, Entry> addresses;
    std::unordered_map<const void*, LONG> values;
    // Values go round rather than reusing the newest free one, so a stale
    // value from an ended scope names nothing for as long as possible.
    LONG next = 1;
};

FarTable& Table() {
    static FarTable table;
    return table;
}

LONG NewValue(const void* address, bool lasting) {
    FarTable& table = Table();
    while (table.addresses.contains(table.next) || table.next <= 0)
        table.next = table.next <= 0 ? 1 : table.next + 1;
    const LONG value = table.next;
    table.next = value == 0x7FFFFFFF ? 1 : value + 1;
    table.addresses.emplace(value, Entry{address, lasting});
    table.values.emplace(address, value);
    return value;
}

}  // namespace

LONG FarAddress(const void* address) {
    if (address == nullptr)
        return 0;
    FarTable& table = Table();
    const auto found = table.values.find(address);
    if (found == table.values.end())
        return NewValue(address, true);
    table.addresses.at(found->second).lasting = true;
    return found->second;
}

void* NearAddress(LONG value) {
    const auto found = Table().addresses.find(value);
    return found != Table().addresses.end() ? const_cast<void*>(found->second.address) : nullptr;
}

ScopedFarAddress::ScopedFarAddress(const void* address) : value_(0), owned_(false) {
    if (address == nullptr)
        return;
    const auto found = Table().values.find(address);
    if (found != Table().values.end()) {
        value_ = found->second;
        return;
    }
    value_ = NewValue(address, false);
    owned_ = true;
}

ScopedFarAddress::~ScopedFarAddress() {
    if (!owned_)
        return;
    FarTable& table = Table();
    const auto found = table.addresses.find(value_);
    if (found == table.addresses.end() || found->second.lasting)
        return;
    table.values.erase(found->second.address);
    table.addresses.erase(found);
}

}  // namespace win16
