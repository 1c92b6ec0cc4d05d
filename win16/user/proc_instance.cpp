/*
 * Counts the instances made of each procedure in one shared map, which making raises and freeing
 * lowers until an entry at zero is dropped.
 */
#include "win16/user/proc_instance.h"

#include <map>

namespace {

std::map<FARPROC, int>& Instances() {
    static std::map<FARPROC, int> instances;
    return instances;
}

}  // namespace

FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE /*instance*/) {
    if (procedure != nullptr)
        ++Instances()[procedure];
    return procedure;
}

void FreeProcInstance(FARPROC procedure) {
    // Freeing one more time than it was made changes nothing.
    const auto found = Instances().find(procedure);
    if (found != Instances().end() && --found->second == 0)
        Instances().erase(found);
}

namespace win16::user {

int LiveProcInstanceCount() {
    int count = 0;
    // Two makes of one procedure and one of another give 3, though the map has two entries.
    for (const auto& [procedure, made] : Instances())
        count += made;
    return count;
}

}  // namespace win16::user
