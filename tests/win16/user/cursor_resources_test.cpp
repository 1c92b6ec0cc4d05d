/*
 * Follows a module's cursor from registration through loading and showing to destruction, then
 * contrasts it with a system cursor, which cannot be destroyed. The order matters: the cursor is
 * made current before it is destroyed, so that the effect on GetCursor can be seen.
 */
#include "win16/user/cursor_resources.h"

#include "tests/win16/user/message_recorder.h"
#include "win16/user/cursor_record.h"
#include "win16/user/image_resources.h"

namespace win16::user::testing {
namespace {

constexpr HINSTANCE kModule = 7;

// A mask row of 32 one-bit pixels takes 4 bytes, hence 4 * 32 for 32 rows. The image is static
// because the test compares its address, not its contents.
const CursorImage& TestCursor() {
    static const BYTE and_mask[4 * 32] = {};
    static const BYTE xor_mask[4 * 32] = {};
    static const CursorImage image{32, 32, 0, 0, and_mask, xor_mask};
    return image;
}

using CursorResourcesTest = UserTest;

TEST_F(CursorResourcesTest, LoadCursorFindsAModulesCursorAndDestroyCursorEndsIt) {
    const CursorResource resources[] = {{700, TestCursor}};
    ASSERT_TRUE(RegisterCursorResources(kModule, resources));

    const HCURSOR cursor = LoadCursor(kModule, MAKEINTRESOURCE(700));
    ASSERT_NE(cursor, 0);
    EXPECT_EQ(CursorImageOf(cursor), &TestCursor());
    EXPECT_EQ(StandardCursorId(cursor), 0);
    EXPECT_EQ(LoadCursor(kModule, MAKEINTRESOURCE(701)), 0) << "no such resource";
    EXPECT_EQ(LoadCursor(kModule + 1, MAKEINTRESOURCE(700)), 0) << "another module";

    SetCursor(cursor);
    EXPECT_TRUE(DestroyCursor(cursor));
    EXPECT_EQ(GetCursor(), 0) << "the shown cursor went with its handle";
    EXPECT_FALSE(DestroyCursor(cursor)) << "twice";
    EXPECT_EQ(SetCursor(cursor), 0) << "a dead handle is refused";

    const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    EXPECT_FALSE(DestroyCursor(arrow)) << "system cursors last";
    // Loading the arrow again gives the same handle, so the refused destruction left it in place.
    EXPECT_EQ(LoadCursor(0, IDC_ARROW), arrow);
}

}  // namespace
}  // namespace win16::user::testing
