/*
 * Drives dialogs by real widget input and lets two queues run: Qt's events and the Windows-style
 * message queue. Open and Click finish by pumping both, so a test can check the effects as soon as
 * they return. Steps meant for a modal loop are put on a timer beforehand, because the call that
 * opens the loop returns only when it ends.
 */
#include "tests/config/config_dialog_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "config/config_dialog.h"
#include "host/program_resources.h"
#include "settings/program.h"
#include "win16/user/qt/qt_backend.h"
#include "win16/user/qt/widget_windows.h"
#include "win16/user/user.h"

namespace config_test {

void ConfigDialogTest::SetUpTestSuite() {
    // Runs once per process, though gtest calls this function for each suite; later suites reuse
    // the result. QApplication keeps references to argc and argv, so they are static too.
    static const bool started = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "config_tests";
        static char* argv[] = {name, nullptr};
        return win16::user::StartQtBackend(argc, argv);
    }();
    ASSERT_TRUE(started);
}

ConfigDialogTest::ConfigDialogTest() {
    // As the program does at start: templates, pictures, cursors, icons, help.
    EXPECT_TRUE(RegisterProgramResources(ProgramInstance));
    PrepareConfigDialog(ProgramInstance);
    win16::user::ResetMessageQueue();
    win16::user::ResetInputState();
    win16::user::ResetKeyState();
}

ConfigDialogTest::~ConfigDialogTest() {
    // A test may have ended the dialog already. Only the handle from the latest Open is kept.
    if (opened_ != 0 && IsWindow(opened_))
        DestroyWindow(opened_);
    Pump(10);
    win16::user::ResetMessageQueue();
    win16::user::ResetInputState();
}

HWND ConfigDialogTest::Open(unsigned id, FARPROC procedure, LPARAM init) {
    opened_ = CreateDialogParam(ProgramInstance, MAKEINTRESOURCE(id), 0, procedure, init);
    EXPECT_NE(opened_, 0);
    if (opened_ != 0 && !IsWindowVisible(opened_))
        ShowWindow(opened_, SW_SHOW);
    Pump(60);
    return opened_;
}

void ConfigDialogTest::Pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    // Makes at least one pass, even for 0 ms.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        MSG message;
        while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
            HWND top = message.hwnd;
            // IsDialogMessage needs the dialog, while a key message names the focused control, so
            // climb past the child windows. Without this, Tab, Esc and mnemonics would go straight
            // to the control.
            while (top != 0 && (GetWindowLong(top, GWL_STYLE) & LONG(WS_CHILD)) != 0)
                top = GetParent(top);
            if (top == 0 || !IsDialogMessage(top, &message)) {
                TranslateMessage(&message);
                DispatchMessage(&message);
            }
        }
    } while (timer.elapsed() < ms);
}

QWidget* ConfigDialogTest::Widget(HWND dialog, int id) {
    return win16::user::qt::ControlWidget(GetDlgItem(dialog, id));
}

QWidget* ConfigDialogTest::Face(HWND dialog) {
    return win16::user::qt::WidgetWindows::Current()->DialogOf(dialog);
}

void ConfigDialogTest::Click(HWND dialog, int id) {
    QWidget* widget = Widget(dialog, id);
    ASSERT_NE(widget, nullptr) << id;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    Pump();
}

std::string ConfigDialogTest::Text(HWND dialog, int id) {
    char text[256] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return test::FromCp932(text);
}

void ConfigDialogTest::WhenModal(std::function<void()> step, int delay_ms) {
    // The timer fires only while some loop processes Qt events, so schedule the step before the
    // call that blocks.
    QTimer::singleShot(delay_ms, std::move(step));
}

void ConfigDialogTest::ClickInActive(const QString& text) {
    // The layer's active window, not Qt's: Qt learns of an activation from
    // its queue, which a loaded machine may not have reached yet.
    QWidget* active = Face(GetActiveWindow());
    ASSERT_NE(active, nullptr);
    for (QAbstractButton* button : active->findChildren<QAbstractButton*>()) {
        // The match is exact, so a mnemonic's ampersand counts. The first match is clicked, and
        // nothing is pumped afterwards.
        if (button->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
}

}  // namespace config_test
