/*
 * Registers dialog templates, bitmaps, icons and cursors under module numbers and looks them up
 * again. Template texts go in as UTF-8 and come out in code page 932, so expected values pass
 * through the same conversion. A set that is refused must leave what the module had registered
 * before, which is why failed registrations are followed by lookups of an earlier entry. The
 * program's own dialog templates are registered too, and two of them are spot-checked.
 */
#include "win16/user/dialog_template.h"

#include <gtest/gtest.h>

#include <vector>

#include "resources/dialog_templates.h"
#include "win16/kernel/cp932.h"
#include "win16/user/control_styles.h"
#include "win16/user/image_resources.h"
#include "win16/user/user_types.h"
#include "win16/user/window_styles.h"

namespace {

// Module numbers of these tests' own; registration needs no live module.
constexpr HINSTANCE kModule = 0x7E01;
// Serves as the module in which lookups must miss, and holds the program's templates apart from
// the small sets under kModule.
constexpr HINSTANCE kOtherModule = 0x7E02;

// A failed conversion marks the test as failed but does not stop it; the caller still gets a
// string.
std::string Cp932(const char* utf8) {
    std::string out;
    EXPECT_TRUE(win16::Utf8ToCp932(utf8, out));
    return out;
}

// One item uses a predefined class, whose name the lookup reports as STATIC, and one a class given
// by its own name. The id -1 and the extended style 0x20 are there to be found unchanged after
// registration.
constexpr DialogItemTemplate kItems[] = {
    {DialogClass::Static, nullptr, "表示(&S):", -1, 1, 2, 30, 8, WS_CHILD | WS_VISIBLE, 0},
    {DialogClass::Named, "BmFrame", "pict", 7, 1, 12, 40, 20, WS_CHILD | WS_VISIBLE, 0x20},
};

TEST(DialogTemplateTest, RegisteredTemplatesAreFoundByModuleAndNumberInCodePage932) {
    const DialogTemplate templates[] = {
        {40, WS_POPUP | DS_MODALFRAME, 3, 4, 100, 50, "表の設定", "ＭＳ ゴシック", 9, kItems},
        {41, WS_POPUP, 0, 0, 10, 10, "b", nullptr, 0, {}},
    };
    ASSERT_TRUE(RegisterDialogTemplates(kModule, templates));

    const DialogResource* found = FindDialogTemplate(kModule, 40);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->caption, Cp932("表の設定"));
    EXPECT_EQ(found->font_name, Cp932("ＭＳ ゴシック"));
    EXPECT_EQ(found->font_points, 9);
    EXPECT_EQ(found->style, WS_POPUP | DS_MODALFRAME);
    EXPECT_EQ(found->cx, 100);
    ASSERT_EQ(found->items.size(), 2u);
    EXPECT_EQ(found->items[0].class_name, "STATIC");
    EXPECT_EQ(found->items[0].text, Cp932("表示(&S):"));
    EXPECT_EQ(found->items[0].id, -1);
    EXPECT_EQ(found->items[1].class_name, "BmFrame");
    EXPECT_EQ(found->items[1].ex_style, 0x20u);
    // Template 41 gives a null font name, which is stored as an empty string.
    EXPECT_TRUE(FindDialogTemplate(kModule, 41)->font_name.empty());

    // Three ways to miss: an unknown number, another module, and module 0.
    EXPECT_EQ(FindDialogTemplate(kModule, 42), nullptr);
    EXPECT_EQ(FindDialogTemplate(kOtherModule, 40), nullptr);
    EXPECT_EQ(FindDialogTemplate(0, 40), nullptr);
}

TEST(DialogTemplateTest, ABadSetIsRefusedAndLeavesTheModulesDialogs) {
    const DialogTemplate good[] = {{40, WS_POPUP, 0, 0, 10, 10, "a", nullptr, 0, {}}};
    // This set must be accepted even if another test has already registered a dialog 40 under the
    // same module.
    ASSERT_TRUE(RegisterDialogTemplates(kModule, good));

    // Each of these three item lists has a single defect, so a refusal can be put down to it: a
    // named class with a null name, a class value outside the known ones, and a character that
    // code page 932 cannot hold.
    const DialogItemTemplate nameless[] = {
        {DialogClass::Named, nullptr, "", 1, 0, 0, 1, 1, WS_CHILD, 0}};
    const DialogItemTemplate unknown_kind[] = {
        {DialogClass(0x99), nullptr, "", 1, 0, 0, 1, 1, WS_CHILD, 0}};
    const DialogItemTemplate no_cp932[] = {
        {DialogClass::Button, nullptr, "\xF0\x9F\x8D\xB5", 1, 0, 0, 1, 1, WS_CHILD, 0}};
    // The bad templates use number 50, or 0 where the number itself is the defect, and so stay
    // distinct from the good dialog 40.
    const struct {
        const char* what;
        HINSTANCE module;
        std::vector<DialogTemplate> templates;
    } refused[] = {
        {"no module", 0, {{50, 0, 0, 0, 1, 1, "", nullptr, 0, {}}}},
        {"number 0", kModule, {{0, 0, 0, 0, 1, 1, "", nullptr, 0, {}}}},
        {"a number twice",
         kModule,
         {{50, 0, 0, 0, 1, 1, "", nullptr, 0, {}}, {50, 0, 0, 0, 1, 1, "", nullptr, 0, {}}}},
        {"a named class without a name", kModule, {{50, 0, 0, 0, 1, 1, "", nullptr, 0, nameless}}},
        {"a class atom that is none", kModule, {{50, 0, 0, 0, 1, 1, "", nullptr, 0, unknown_kind}}},
        {"an item text code page 932 lacks",
         kModule,
         {{50, 0, 0, 0, 1, 1, "", nullptr, 0, no_cp932}}},
        {"a caption code page 932 lacks",
         kModule,
         {{50, 0, 0, 0, 1, 1, "\xF0\x9F\x8D\xB5", nullptr, 0, {}}}},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(RegisterDialogTemplates(c.module, c.templates)) << c.what;
        // After each refusal 40 must still be there and 50 must not. In the row with 50 twice,
        // this also shows that the first of the pair was not kept.
        EXPECT_NE(FindDialogTemplate(kModule, 40), nullptr) << c.what;
        EXPECT_EQ(FindDialogTemplate(kModule, 50), nullptr) << c.what;
    }
}

TEST(DialogTemplateTest, TheProgramsTemplatesRegister) {
    ASSERT_TRUE(RegisterDialogTemplates(kOtherModule, resources::DialogTemplates()));
    const DialogResource* configure = FindDialogTemplate(kOtherModule, 2003);
    ASSERT_NE(configure, nullptr);
    EXPECT_EQ(configure->caption, Cp932("ミルテア"));
    EXPECT_EQ(configure->cx, 195);
    EXPECT_EQ(configure->cy, 135);
    const DialogResource* list = FindDialogTemplate(kOtherModule, 150);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->caption, Cp932("画面の設定"));
    EXPECT_EQ(list->items.size(), 11u);
}

// A loader for the bitmap test. Its size of 2 is what the lookups check, and the bytes are static
// because the span does not own them.
std::span<const BYTE> TwoBytes() {
    static const BYTE bytes[] = {1, 2};
    return bytes;
}

TEST(ImageResourceLookupTest, EachKindIsFoundByModuleAndNumberOrName) {
    const BitmapResource bitmaps[] = {{9, TwoBytes}};
    ASSERT_TRUE(RegisterBitmapResources(kModule, bitmaps));
    EXPECT_EQ(FindBitmapResource(kModule, 9).size(), 2u);
    EXPECT_TRUE(FindBitmapResource(kModule, 10).empty());
    EXPECT_TRUE(FindBitmapResource(kOtherModule, 9).empty());
    const BitmapResource twice[] = {{9, TwoBytes}, {9, TwoBytes}};
    const BitmapResource no_loader[] = {{11, nullptr}};
    // A number given twice and a null loader each refuse the whole set; the bitmap 9 registered
    // earlier is still found afterwards.
    EXPECT_FALSE(RegisterBitmapResources(kModule, twice));
    EXPECT_FALSE(RegisterBitmapResources(kModule, no_loader));
    EXPECT_EQ(FindBitmapResource(kModule, 9).size(), 2u);

    // Static, so that the captureless lambda below can name it and the span it returns stays
    // valid.
    static const IconImage image{1, {}};
    const IconResource icons[] = {
        {"ICO_TEST", [] { return std::span<const IconImage>(&image, 1); }}};
    ASSERT_TRUE(RegisterIconResources(kModule, icons));
    EXPECT_EQ(FindIconResource(kModule, "ico_test").size(), 1u) << "names ignore ASCII case";
    EXPECT_TRUE(FindIconResource(kModule, "ICO_OTHER").empty());
    // The icon was registered by name, so a numeric identifier finds nothing, and a null name
    // gives an empty span too.
    EXPECT_TRUE(FindIconResource(kModule, MAKEINTRESOURCE(1)).empty());
    EXPECT_TRUE(FindIconResource(kModule, nullptr).empty());

    // Eight one-bit pixels make one byte per row, so four rows need 4 bytes. The same array serves
    // as both masks.
    static const BYTE mask[4] = {};
    static const CursorImage cursor{8, 4, 1, 2, mask, mask};
    const CursorResource cursors[] = {{700, []() -> const CursorImage& { return cursor; }}};
    ASSERT_TRUE(RegisterCursorResources(kModule, cursors));
    // The lookup returns the address of the very object the loader refers to, not a copy.
    EXPECT_EQ(FindCursorResource(kModule, 700), &cursor);
    EXPECT_EQ(FindCursorResource(kModule, 701), nullptr);
}

}  // namespace
