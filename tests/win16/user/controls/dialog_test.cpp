#include "win16/user/dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/win16/user/controls/dialog_fixture.h"
#include "win16/user/qt/widget_windows.h"

namespace win16::user::controls::testing {
namespace {

std::vector<int>& FilterCodes() {
    static std::vector<int> codes;
    return codes;
}

LRESULT NotingFilter(int code, WPARAM, LPARAM) {
    FilterCodes().push_back(code);
    return 0;
}

TEST_F(DialogTest, AModalDialogFromATemplateEndsWithEndDialogsValue) {
    ASSERT_TRUE(RegisterDialogTemplates(kTestModule, FormTemplates()));
    LPARAM init_seen = 0;
    bool owner_disabled_inside = false;
    WNDCLASS owner_class{};
    owner_class.lpfnWndProc = DefWindowProc;
    owner_class.lpszClassName = "DialogOwner";
    RegisterClass(&owner_class);
    const HWND owner =
        CreateWindow("DialogOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0, 0, nullptr);
    Extra() = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            init_seen = lParam;
            owner_disabled_inside = !IsWindowEnabled(owner);
            // A real click on OK, once the loop runs.
            QTimer::singleShot(30, [dialog] {
                QTest::mouseClick(qt::ControlWidget(GetDlgItem(dialog, IDOK)), Qt::LeftButton);
            });
        }
        if (message == WM_COMMAND && wParam == IDOK) {
            EndDialog(dialog, 42);
            return true;
        }
        return false;
    };
    FilterCodes().clear();
    SetWindowsHook(WH_MSGFILTER, NotingFilter);
    const int result = DialogBoxParam(kTestModule, MAKEINTRESOURCE(kFormDialog), owner,
                                      reinterpret_cast<FARPROC>(RecordingDialogProc), 1234);
    UnhookWindowsHook(WH_MSGFILTER, NotingFilter);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(init_seen, 1234);
    EXPECT_TRUE(owner_disabled_inside);
    EXPECT_TRUE(IsWindowEnabled(owner)) << "the owner takes input again";
    ASSERT_FALSE(FilterCodes().empty());
    EXPECT_EQ(FilterCodes().front(), MSGF_DIALOGBOX);
    EXPECT_EQ(DialogBox(kTestModule, MAKEINTRESOURCE(99), owner,
                        reinterpret_cast<FARPROC>(RecordingDialogProc)),
              -1)
        << "no such template";
    DestroyWindow(owner);
}

TEST_F(DialogTest, ControlsStandWhereTheirDialogUnitsSay) {
    const HWND dialog = Open(FormTemplates(), kFormDialog);
    ASSERT_NE(dialog, 0);
    const DWORD units = static_cast<DWORD>(GetDialogBaseUnits());
    const int ux = LOWORD(units);
    const int uy = HIWORD(units);
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, 190 * ux / 4);
    EXPECT_EQ(client.bottom, 70 * uy / 8);
    RECT ok;
    GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
    POINT corner{ok.left, ok.top};
    ScreenToClient(dialog, &corner);
    EXPECT_EQ(corner.x, 140 * ux / 4);
    EXPECT_EQ(corner.y, 5 * uy / 8);
    EXPECT_EQ(ok.right - ok.left, 40 * ux / 4);
    const QWidget* widget = Widget(dialog, IDOK);
    ASSERT_NE(widget, nullptr);
    const qreal ratio = widget->devicePixelRatioF();
    EXPECT_EQ(widget->x(), static_cast<int>(corner.x / ratio));
    EXPECT_TRUE(widget->isVisible());
}

TEST_F(DialogTest, MnemonicsShowUnderlinedAndQtTakesNoShortcut) {
    const HWND dialog = Open(FormTemplates(), kFormDialog);
    const auto* label = qobject_cast<QLabel*>(Widget(dialog, kLabel));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("名前(<u>N</u>):"));
    const auto* help = qobject_cast<QPushButton*>(Widget(dialog, kHelp));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    EXPECT_TRUE(help->shortcut().isEmpty());
}

TEST_F(DialogTest, TheWindowManagersCloseIsCancel) {
    const HWND dialog = Open(FormTemplates(), kFormDialog);
    QWidget* frame = Widget(dialog, IDOK)->window();
    frame->close();
    Pump(dialog);
    EXPECT_EQ(CodesOf(IDCANCEL), std::vector<WORD>{BN_CLICKED});
    EXPECT_TRUE(IsWindow(dialog)) << "the procedure decides whether it ends";
}

TEST_F(DialogTest, ItemTextAndNumbersGoThroughTheControls) {
    const HWND dialog = Open(FormTemplates(), kFormDialog);
    // 表 (95 5C) ends in a byte that looks like a backslash.
    ASSERT_TRUE(SetDlgItemText(dialog, kEdit, "\x95\x5C-1"));
    char text[16];
    EXPECT_EQ(GetDlgItemText(dialog, kEdit, text, sizeof text), 4);
    EXPECT_STREQ(text, "\x95\x5C-1");
    EXPECT_EQ(GetWindowTextLength(GetDlgItem(dialog, kEdit)), 4);

    struct Case {
        const char* text;
        BOOL is_signed;
        BOOL translated;
        UINT value;
    };
    const Case cases[] = {
        {"123", FALSE, TRUE, 123}, {" -5 ", TRUE, TRUE, static_cast<WORD>(-5)},
        {"-5", FALSE, FALSE, 0},   {"65536", FALSE, FALSE, 0},
        {"32768", TRUE, FALSE, 0}, {"12a", FALSE, FALSE, 0},
        {"", FALSE, FALSE, 0},
    };
    for (const Case& c : cases) {
        SetDlgItemText(dialog, kEdit, c.text);
        BOOL translated = 2;
        EXPECT_EQ(GetDlgItemInt(dialog, kEdit, &translated, c.is_signed), c.value) << c.text;
        EXPECT_EQ(translated, c.translated) << c.text;
    }
    SetDlgItemInt(dialog, kEdit, static_cast<UINT>(-7), TRUE);
    GetDlgItemText(dialog, kEdit, text, sizeof text);
    EXPECT_STREQ(text, "-7");
}

}  // namespace
}  // namespace win16::user::controls::testing
