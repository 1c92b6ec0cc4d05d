/*
 * Checks that making an instance of a procedure gives back the procedure itself, while a count
 * keeps track of the instances not yet freed.
 */
#include <gtest/gtest.h>

#include "win16/user/proc_instance.h"

namespace win16::user {
namespace {

void Exported() {}

LRESULT Procedure(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

TEST(ProcInstance, ProcedureInstancesAreTheProceduresAndAreCounted) {
    // The count is shared by the whole process, so the test compares against its starting value
    // and not against 0.
    const int before = LiveProcInstanceCount();
    const WNDPROC instance = MakeProcInstance(Procedure, 1);
    EXPECT_EQ(instance, Procedure);
    const FARPROC plain = MakeProcInstance(Exported, 1);
    EXPECT_EQ(plain, Exported);
    EXPECT_EQ(LiveProcInstanceCount(), before + 2);
    FreeProcInstance(instance);
    FreeProcInstance(plain);
    // A second free of the same instance is ignored; otherwise the count would end at one less
    // than before.
    FreeProcInstance(plain);
    EXPECT_EQ(LiveProcInstanceCount(), before);
    EXPECT_EQ(MakeProcInstance(FARPROC(nullptr), 1), nullptr);
    EXPECT_EQ(LiveProcInstanceCount(), before);
}

}  // namespace
}  // namespace win16::user
