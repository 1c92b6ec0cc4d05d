/*
 * Runs Win16 dialogs on an offscreen Qt backend for the control tests. Open registers the
 * templates, creates a modeless dialog with the recording procedure and shows it; Pump then serves
 * as the program's message loop. The procedure keeps each WM_COMMAND it handles in a shared list
 * that CodesOf filters by control. The backend starts once per process, while queue, input state
 * and records are reset around each test.
 */
#include "tests/win16/user/controls/dialog_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdlib>

#include "win16/user/control_styles.h"
#include "win16/user/qt/qt_backend.h"
#include "win16/user/qt/widget_windows.h"

namespace win16::user::controls::testing {

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The order is the tab order, and WS_GROUP starts a new group. Black and white form one group, the
// sound and password boxes the next, so moving an item or its WS_GROUP changes which radio buttons
// clear each other.
constexpr DialogItemTemplate kFormItems[] = {
    {DialogClass::Static, nullptr, "名前(&N):", kLabel, 5, 5, 40, 8, kChild | SS_LEFT | WS_GROUP,
     0},
    {DialogClass::Edit, nullptr, "", kEdit, 50, 5, 80, 12, kChild | WS_BORDER | WS_TABSTOP, 0},
    {DialogClass::Button, nullptr, "黒(&B)", kBlack, 5, 20, 40, 10,
     kChild | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0},
    {DialogClass::Button, nullptr, "白(&W)", kWhite, 50, 20, 40, 10, kChild | BS_AUTORADIOBUTTON,
     0},
    {DialogClass::Button, nullptr, "サウンド(&S)", kSound, 5, 35, 60, 10,
     kChild | BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 0},
    {DialogClass::Button, nullptr, "パスワード(&P)", kPassword, 5, 50, 60, 10,
     kChild | BS_CHECKBOX | WS_TABSTOP, 0},
    {DialogClass::Button, nullptr, "OK", IDOK, 140, 5, 40, 14,
     kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0},
    {DialogClass::Button, nullptr, "ｷｬﾝｾﾙ", IDCANCEL, 140, 25, 40, 14,
     kChild | BS_PUSHBUTTON | WS_TABSTOP, 0},
    {DialogClass::Button, nullptr, "ﾍﾙﾌﾟ(&H)", kHelp, 140, 45, 40, 14,
     kChild | BS_PUSHBUTTON | WS_TABSTOP, 0},
};

constexpr DialogTemplate kFormTemplates[] = {
    {kFormDialog, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 190, 70,
     "テスト", nullptr, 0, kFormItems},
};

}  // namespace

std::span<const DialogTemplate> FormTemplates() {
    return kFormTemplates;
}

// Static because the dialog procedure is a plain callback with no test object to reach. The list
// therefore outlives a test and SetUp has to empty it.
std::vector<Command>& DialogTest::Commands() {
    static std::vector<Command> commands;
    return commands;
}

std::function<bool(HWND, UINT, WPARAM, LPARAM)>& DialogTest::Extra() {
    static std::function<bool(HWND, UINT, WPARAM, LPARAM)> extra;
    return extra;
}

BOOL DialogTest::RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // A test's hook comes first, and a message it takes is not recorded.
    if (Extra() && Extra()(dialog, message, wParam, lParam))
        return TRUE;
    if (message == WM_COMMAND) {
        const DWORD value = static_cast<DWORD>(lParam);
        // In Win16 wParam is the control's id, and lParam has the notification code in its high
        // word and the control's handle in its low word. CBN_SELCHANGE, which is 1, arrives as
        // 0x0001 followed by the handle.
        Commands().push_back({static_cast<int>(wParam), HIWORD(value), LOWORD(value)});
        return TRUE;
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

void DialogTest::SetUpTestSuite() {
    // A static initialiser runs once, however many suites use the fixture; a failed start is
    // remembered and fails each of them.
    static const bool started = [] {
        // Set before the start, as Qt picks its platform when the application object is made.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Static, because Qt goes on using argc and argv for as long as the application lives.
        static int argc = 1;
        static char name[] = "user_controls_tests";
        static char* argv[] = {name, nullptr};
        return StartQtBackend(argc, argv);
    }();
    ASSERT_TRUE(started);
}

void DialogTest::SetUp() {
    ResetMessageQueue();
    ResetInputState();
    ResetKeyState();
    Commands().clear();
    Extra() = nullptr;
}

void DialogTest::TearDown() {
    // Windows go first, then Qt works off the events this causes, and only then is the message
    // queue emptied, so nothing reaches the next test.
    for (const HWND dialog : dialogs_)
        DestroyWindow(dialog);
    Extra() = nullptr;
    QApplication::processEvents();
    ResetMessageQueue();
    ResetInputState();
}

HWND DialogTest::Open(std::span<const DialogTemplate> templates, WORD id) {
    if (!RegisterDialogTemplates(kTestModule, templates))
        return 0;
    const HWND dialog = CreateDialog(kTestModule, MAKEINTRESOURCE(id), 0,
                                     reinterpret_cast<FARPROC>(RecordingDialogProc));
    if (dialog == 0)
        return 0;
    // Remembered at once, so TearDown destroys the dialog even if the test stops early.
    dialogs_.push_back(dialog);
    if (!IsWindowVisible(dialog))
        ShowWindow(dialog, SW_SHOW);
    Pump(dialog, 50);
    return dialog;
}

void DialogTest::Pump(HWND dialog, int ms) {
    QElapsedTimer timer;
    timer.start();
    // Qt goes first in each round because its events can post Win16 messages, which are then
    // drained in the same round. The time is tested at the end, so even 0 ms gives one full round.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        MSG message;
        while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
            // What IsDialogMessage takes, such as Tab, it has already handled; dispatching it as
            // well would handle it twice.
            if (!IsDialogMessage(dialog, &message)) {
                TranslateMessage(&message);
                DispatchMessage(&message);
            }
        }
    } while (timer.elapsed() < ms);
}

QWidget* DialogTest::Widget(HWND dialog, int id) {
    return qt::ControlWidget(GetDlgItem(dialog, id));
}

// Gives a copy in order of arrival, so clearing Commands later does not change it.
std::vector<WORD> DialogTest::CodesOf(int id) {
    std::vector<WORD> codes;
    for (const Command& command : Commands())
        if (command.id == id)
            codes.push_back(command.code);
    return codes;
}

}  // namespace win16::user::controls::testing
