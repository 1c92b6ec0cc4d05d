/*
 * Follows one class name through registration, use and removal. A name is taken whatever its case,
 * stays taken while a window of the class lives, and can be registered again once the class is
 * removed.
 */
#include <gtest/gtest.h>

#include "tests/win16/user/message_recorder.h"

namespace win16::user::testing {
namespace {

class WindowClassTest : public UserTest {};

// The 7 lets creation go through: WM_NCCREATE needs an answer other than zero, and WM_CREATE one
// other than -1.
LRESULT OtherProc(HWND, UINT, WPARAM, LPARAM) {
    return 7;
}

TEST_F(WindowClassTest, ClassesAreNamedCaseInsensitivelyAndCheckedOnRegistration) {
    WNDCLASS good{};
    good.lpfnWndProc = OtherProc;
    good.lpszClassName = "TestClassA";
    const ATOM atom = RegisterClass(&good);
    EXPECT_GE(atom, 0xC000);
    WNDCLASS bad = good;
    bad.lpszClassName = "testclassa";
    EXPECT_EQ(RegisterClass(&bad), 0) << "the same name in other case";
    // Each row breaks one rule and is valid otherwise, so a refusal can be put down to the field
    // that its text names.
    const struct {
        const char* what;
        WNDCLASS fields;
    } refused[] = {
        {"no procedure", {0, nullptr, 0, 0, 0, 0, 0, 0, nullptr, "TestClassB"}},
        {"no name", {0, OtherProc, 0, 0, 0, 0, 0, 0, nullptr, nullptr}},
        {"empty name", {0, OtherProc, 0, 0, 0, 0, 0, 0, nullptr, ""}},
        {"negative extra", {0, OtherProc, 0, -2, 0, 0, 0, 0, nullptr, "TestClassB"}},
        {"huge extra", {0, OtherProc, 100000, 0, 0, 0, 0, 0, nullptr, "TestClassB"}},
    };
    for (const auto& c : refused)
        EXPECT_EQ(RegisterClass(&c.fields), 0) << c.what;
    EXPECT_EQ(RegisterClass(nullptr), 0);

    // The atom stands in for the class name, packed into the pointer argument.
    const HWND window =
        CreateWindowEx(0, MAKEINTRESOURCE(atom), "", WS_POPUP, 0, 0, 2, 2, 0, 0, 0, nullptr);
    ASSERT_NE(window, 0);
    char name[32];
    EXPECT_EQ(GetClassName(window, name, sizeof name), 10);
    EXPECT_STREQ(name, "TestClassA");
    EXPECT_FALSE(UnregisterClass("TESTCLASSA", 0)) << "a window of it is alive";
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClass("TESTCLASSA", 0));
    // This is the registration refused above for its name; it succeeds now that the name is free.
    EXPECT_NE(RegisterClass(&bad), 0);
    EXPECT_TRUE(UnregisterClass("testclassa", 0));
}

}  // namespace
}  // namespace win16::user::testing
