/*
 * Runs dialogs made from templates and checks them from both sides: the Win16 calls a program
 * makes and the Qt widgets that show the result. The modal tests block inside DialogBox, so what
 * happens in there is arranged beforehand through Extra(), timers and a hook. The other tests open
 * a modeless dialog, act on it, pump where queued work must run, and then read geometry, pixels,
 * text or recorded commands. Plain callbacks cannot capture a test's locals, so they share
 * function-local statics, which the tests clear before use.
 */
#include "win16/user/dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/win16/user/controls/dialog_fixture.h"
#include "win16/gdi/brush.h"
#include "win16/gdi/fillrect.h"
#include "win16/gdi/object_calls.h"
#include "win16/user/qt/dialog_widget.h"
#include "win16/user/qt/widget_windows.h"

namespace win16::user::controls::testing {
namespace {

std::vector<int>& FilterCodes() {
    static std::vector<int> codes;
    return codes;
}

// Returning 0 says the hook did not take the message, so the dialog's loop goes on to handle it.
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
    // DialogBoxParam does not return until the dialog ends, so everything to be done or seen
    // inside it has to be in place here first.
    Extra() = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            init_seen = lParam;
            // Sampled inside the dialog, because the owner is enabled again by the time the call
            // returns.
            owner_disabled_inside = !IsWindowEnabled(owner);
            // A real click on OK, once the loop runs.
            QTimer::singleShot(30, [dialog] {
                QTest::mouseClick(qt::ControlWidget(GetDlgItem(dialog, IDOK)), Qt::LeftButton);
            });
        }
        // In Win16 wParam is the control's id alone; the notification code travels in lParam.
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
    // The loop may filter many messages, so their number is left open and just the first code is
    // checked.
    EXPECT_EQ(FilterCodes().front(), MSGF_DIALOGBOX);
    // The registered templates have an id 10 but no 99, so no dialog is made and the call answers
    // -1 at once.
    EXPECT_EQ(DialogBox(kTestModule, MAKEINTRESOURCE(99), owner,
                        reinterpret_cast<FARPROC>(RecordingDialogProc)),
              -1)
        << "no such template";
    DestroyWindow(owner);
}

int& Ticks() {
    static int ticks = 0;
    return ticks;
}

// The program asks to end while its dialog is open, once the other window's
// timer has come three times inside the dialog's loop.
void CountTick(HWND, UINT, UINT, DWORD) {
    // Equality, not at least three: a fourth tick may still come, and it must not post a second
    // quit.
    if (++Ticks() == 3)
        PostQuitMessage(3);
}

// Ends a loop that serves no timers, so the test fails rather than hangs.
void QuitAtLast() {
    // The exit code is the same as CountTick's, so it is the tick count in the test that tells the
    // two endings apart.
    PostQuitMessage(3);
}

// Nothing here calls EndDialog. The third tick posts WM_QUIT, the dialog's loop ends on it with 0,
// and it must put the quit back for the loop outside.
TEST_F(DialogTest, TheModalLoopServesTimersAndHandsOnAQuit) {
    ASSERT_TRUE(RegisterDialogTemplates(kTestModule, FormTemplates()));
    WNDCLASS other_class{};
    other_class.lpfnWndProc = DefWindowProc;
    other_class.lpszClassName = "TimerWindow";
    RegisterClass(&other_class);
    const HWND other = CreateWindow("TimerWindow", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    Ticks() = 0;
    // The timer belongs to a window that is neither the dialog nor its owner, so a loop that
    // served the dialog's messages alone would not run it.
    SetTimer(other, 1, 10, CountTick);
    // Being a local, the timer stops when the test returns, so a run that ends in time gets no
    // late quit from it.
    QTimer last_resort;
    last_resort.setSingleShot(true);
    QObject::connect(&last_resort, &QTimer::timeout, QuitAtLast);
    last_resort.start(10000);
    const int result = DialogBox(kTestModule, MAKEINTRESOURCE(kFormDialog), 0,
                                 reinterpret_cast<FARPROC>(RecordingDialogProc));
    EXPECT_EQ(result, 0) << "no EndDialog";
    EXPECT_GE(Ticks(), 3) << "the other window's timer kept coming";
    MSG message;
    // Taking the quit out of the queue also keeps it from ending a later test's loop.
    ASSERT_TRUE(PeekMessage(&message, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u) << "the quit is there for the program's own loop";
    KillTimer(other, 1);
    DestroyWindow(other);
}

TEST_F(DialogTest, ControlsStandWhereTheirDialogUnitsSay) {
    const HWND dialog = Open(FormTemplates(), kFormDialog);
    ASSERT_NE(dialog, 0);
    // A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the
    // base height. With base units of 8 by 16 the client area is 190 * 8 / 4 = 380 by 70 * 16 / 8
    // = 140, and OK stands at 280, 10 and is 80 wide.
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
    // Win16 coordinates are device pixels and Qt's are logical ones: x = 280 at a ratio of 2 is a
    // widget x of 140.
    EXPECT_EQ(widget->x(), static_cast<int>(corner.x / ratio));
    EXPECT_TRUE(widget->isVisible());
}

// At 192 DPI a dialog an odd number of pixels wide is shown a pixel wider
// than it draws itself; that strip shows its face too.
TEST_F(DialogTest, TheDialogsEdgeIsItsFaceAtEverySize) {
    const HWND dialog = Open(FormTemplates(), kFormDialog);
    ASSERT_NE(dialog, 0);
    // Past the template's controls, and odd.
    const DWORD units = static_cast<DWORD>(GetDialogBaseUnits());
    // The | 1 makes an even size odd and leaves an odd one alone. With base units of 8 by 16, 380
    // + 40 = 420 becomes 421 and 140 + 30 = 170 becomes 171.
    const int width = (190 * LOWORD(units) / 4 + 40) | 1;
    const int height = (70 * HIWORD(units) / 8 + 30) | 1;
    MoveWindow(dialog, 0, 0, width, height, TRUE);
    Pump(dialog, 100);
    const QImage picture = qt::WidgetWindows::Current()->DialogOf(dialog)->grab().toImage();
    // Wrong pixels of the last column and the last row are summed, so a failure reports one number
    // instead of one message per pixel.
    int wrong = 0;
    for (int y = 0; y < picture.height(); ++y)
        wrong += picture.pixelColor(picture.width() - 1, y) != QColor(192, 192, 192);
    for (int x = 0; x < picture.width(); ++x)
        wrong += picture.pixelColor(x, picture.height() - 1) != QColor(192, 192, 192);
    EXPECT_EQ(wrong, 0) << picture.width() << "x" << picture.height();
}

TEST_F(DialogTest, MnemonicsShowUnderlinedAndQtTakesNoShortcut) {
    const HWND dialog = Open(FormTemplates(), kFormDialog);
    const auto* label = qobject_cast<QLabel*>(Widget(dialog, kLabel));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("名前(<u>N</u>):"));
    const auto* help = qobject_cast<QPushButton*>(Widget(dialog, kHelp));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    // QPushButton takes a shortcut from the & in its text, so it has to be cleared after the text
    // is set. Otherwise Qt would act on Alt+H besides the dialog.
    EXPECT_TRUE(help->shortcut().isEmpty());
}

TEST_F(DialogTest, TheWindowManagersCloseIsCancel) {
    const HWND dialog = Open(FormTemplates(), kFormDialog);
    QWidget* frame = Widget(dialog, IDOK)->window();
    // Closes the top-level widget through Qt, as the title bar's button would, with no Win16
    // message sent by the test.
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
    // Two bytes for 表 and two for "-1"; the terminating null is not counted.
    EXPECT_EQ(GetDlgItemText(dialog, kEdit, text, sizeof text), 4);
    EXPECT_STREQ(text, "\x95\x5C-1");
    EXPECT_EQ(GetWindowTextLength(GetDlgItem(dialog, kEdit)), 4);

    struct Case {
        const char* text;
        BOOL is_signed;
        BOOL translated;
        UINT value;
    };
    // Results are 16 bits wide: 65536 is one past the unsigned range, 32768 one past the signed,
    // and -5 comes back as 65531. Blanks around the number are accepted, letters after it are not.
    // A failed translation gives 0, so the flag alone tells it from a real zero.
    const Case cases[] = {
        {"123", FALSE, TRUE, 123}, {" -5 ", TRUE, TRUE, static_cast<WORD>(-5)},
        {"-5", FALSE, FALSE, 0},   {"65536", FALSE, FALSE, 0},
        {"32768", TRUE, FALSE, 0}, {"12a", FALSE, FALSE, 0},
        {"", FALSE, FALSE, 0},
    };
    for (const Case& c : cases) {
        SetDlgItemText(dialog, kEdit, c.text);
        // 2 is neither TRUE nor FALSE, so a flag left unwritten shows up.
        BOOL translated = 2;
        EXPECT_EQ(GetDlgItemInt(dialog, kEdit, &translated, c.is_signed), c.value) << c.text;
        EXPECT_EQ(translated, c.translated) << c.text;
    }
    SetDlgItemInt(dialog, kEdit, static_cast<UINT>(-7), TRUE);
    GetDlgItemText(dialog, kEdit, text, sizeof text);
    EXPECT_STREQ(text, "-7");
}

std::vector<UINT>& PictureSaw() {
    static std::vector<UINT> saw;
    return saw;
}

// A program's own class: it paints itself green.
LRESULT PictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PictureSaw().push_back(message);
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint also validate the window; without them WM_PAINT would keep
        // coming.
        const HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        const HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
        FillRect(dc, &client, green);
        DeleteObject(green);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(DialogTest, AProgramClassInADialogDrawsIntoItAndGetsItsClicks) {
    WNDCLASS picture_class{};
    picture_class.lpfnWndProc = PictureProc;
    picture_class.lpszClassName = "TestPicture";
    // The class must exist before the dialog opens, as the template names it for control 113.
    ASSERT_NE(RegisterClass(&picture_class), 0);
    constexpr DialogItemTemplate items[] = {
        {DialogClass::Named, "TestPicture", "pict", 113, 5, 5, 40, 20, WS_CHILD | WS_VISIBLE, 0},
        {DialogClass::Button, nullptr, "OK", IDOK, 50, 5, 40, 14,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    };
    const DialogTemplate templates[] = {
        {50, WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 100, 40, "", nullptr, 0, items}};
    const HWND dialog = Open(templates, 50);
    ASSERT_NE(dialog, 0);
    const HWND picture = GetDlgItem(dialog, 113);
    RECT place;
    GetWindowRect(picture, &place);
    POINT middle{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    ScreenToClient(dialog, &middle);

    auto* frame = static_cast<qt::DialogWidget*>(Widget(dialog, IDOK)->window());
    // This picture is indexed in Win16 pixels, so middle is used as it is; the click below needs
    // it divided by the ratio.
    const QImage shown = frame->ShownFrame();
    EXPECT_EQ(shown.pixelColor(middle.x, middle.y), QColor(0, 200, 0));
    EXPECT_NE(shown.pixelColor(2, 2), QColor(0, 200, 0)) << "the dialog's own face around it";

    PictureSaw().clear();
    const qreal ratio = frame->devicePixelRatioF();
    // The click is given to the frame, not to a child's widget, so the dialog itself must find the
    // child at that point.
    QTest::mouseClick(
        frame, Qt::LeftButton, Qt::NoModifier,
        QPoint(static_cast<int>(middle.x / ratio), static_cast<int>(middle.y / ratio)));
    Pump(dialog);
    EXPECT_NE(std::find(PictureSaw().begin(), PictureSaw().end(), WM_LBUTTONDOWN),
              PictureSaw().end())
        << "the click went to the child under the pointer";
    // The dialog goes first, because a class cannot be unregistered while a window of it exists.
    DestroyWindow(dialog);
    UnregisterClass("TestPicture", 0);
}

}  // namespace
}  // namespace win16::user::controls::testing
