/*
 * Opens a small dialog of three static controls and checks the QLabel behind each. The icon item
 * is found through the module's registered icons and then swapped by message, with handles
 * compared along the way. The two text items show how ampersands and angle brackets reach the
 * label, which takes rich text and so needs them escaped.
 */
#include <QLabel>

#include "tests/win16/user/controls/dialog_fixture.h"
#include "win16/user/icons.h"

namespace win16::user::controls::testing {
namespace {

constexpr WORD kStaticDialog = 60;

// The two sizes differ in colour, blue at 16 pixels and red at 32, so one pixel tells which was
// chosen. The arrays are static because the returned span only points at them.
std::span<const IconImage> RedIcon() {
    static const std::vector<std::uint32_t> small(16 * 16, 0xFF0000FF);
    static const std::vector<std::uint32_t> large(32 * 32, 0xFFFF0000);
    static const IconImage images[] = {{16, small}, {32, large}};
    return images;
}

std::span<const IconImage> GreenIcon() {
    static const std::vector<std::uint32_t> pixels(32 * 32, 0xFF00FF00);
    static const IconImage images[] = {{32, pixels}};
    return images;
}

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// For the SS_ICON item the text is the name of an icon resource, not something to display.
constexpr DialogItemTemplate kStaticItems[] = {
    {DialogClass::Static, nullptr, "ICO_RED", 1, 5, 5, 20, 20, kChild | SS_ICON, 0},
    {DialogClass::Static, nullptr, "A&B", 2, 30, 5, 40, 8, kChild | SS_LEFT | SS_NOPREFIX, 0},
    {DialogClass::Static, nullptr, "<&x>", 3, 30, 15, 40, 8, kChild | SS_CENTER, 0},
};
constexpr DialogTemplate kStaticTemplates[] = {
    {kStaticDialog, WS_POPUP | WS_VISIBLE, 0, 0, 80, 30, "", nullptr, 0, kStaticItems},
};

using StaticTest = DialogTest;

TEST_F(StaticTest, AnIconStaticShowsTheModulesIconAndTheOneItIsGiven) {
    // Registered before the dialog opens, so that the name in its icon item can be resolved.
    const IconResource icons[] = {{"ICO_RED", RedIcon}, {"ICO_GREEN", GreenIcon}};
    ASSERT_TRUE(RegisterIconResources(kTestModule, icons));
    const HWND dialog = Open(kStaticTemplates, kStaticDialog);
    ASSERT_NE(dialog, 0);
    const auto* icon = qobject_cast<QLabel*>(Widget(dialog, 1));
    ASSERT_NE(icon, nullptr);
    const QImage shown = icon->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.width(), 32);
    EXPECT_EQ(shown.pixelColor(4, 4), QColor(255, 0, 0)) << "the 32-pixel size";

    const HICON red = LoadIcon(kTestModule, "ico_red");
    EXPECT_EQ(red, LoadIcon(kTestModule, "ICO_RED")) << "one handle, any case";
    EXPECT_EQ(LoadIcon(kTestModule, "ICO_NONE"), 0);
    const HICON green = LoadIcon(kTestModule, "ICO_GREEN");
    // STM_SETICON returns the icon it replaces. That this equals red shows that the control and
    // LoadIcon share one handle for the resource.
    EXPECT_EQ(SendDlgItemMessage(dialog, 1, STM_SETICON, green, 0), red);
    EXPECT_EQ(icon->pixmap().toImage().pixelColor(4, 4), QColor(0, 255, 0));
    EXPECT_EQ(SendDlgItemMessage(dialog, 1, STM_GETICON, 0, 0), green);
}

TEST_F(StaticTest, NoPrefixShowsTheAmpersandAndTextIsNeverMarkup) {
    const HWND dialog = Open(kStaticTemplates, kStaticDialog);
    // With SS_NOPREFIX the ampersand is plain text and is escaped to &amp;.
    EXPECT_EQ(qobject_cast<QLabel*>(Widget(dialog, 2))->text(), QStringLiteral("A&amp;B"));
    const auto* centred = qobject_cast<QLabel*>(Widget(dialog, 3));
    // Without SS_NOPREFIX the ampersand marks x as the mnemonic, so it vanishes and x is
    // underlined, while the brackets become &lt; and &gt;.
    EXPECT_EQ(centred->text(), QStringLiteral("&lt;<u>x</u>&gt;"));
    EXPECT_TRUE(centred->alignment() & Qt::AlignHCenter);
}

}  // namespace
}  // namespace win16::user::controls::testing
