#include "tests/password/password_dialog_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "password/scramble.h"
#include "resources/dialog_templates.h"
#include "settings/program.h"
#include "win16/kernel/profile.h"
#include "win16/kernel/text.h"
#include "win16/user/dialog_template.h"
#include "win16/user/qt/qt_backend.h"
#include "win16/user/qt/widget_windows.h"
#include "win16/user/user.h"

namespace test {
namespace {

constexpr char kOwnerClass[] = "PasswordTestOwner";

// The owner counts its timer's ticks: the show goes on under a prompt.
int* tick_counter = nullptr;

// Each script's watchdog acts only while no later script has begun.
int script_generation = 0;

LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && tick_counter != nullptr)
        ++*tick_counter;
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

void PasswordDialogTest::SetUpTestSuite() {
    static const bool started = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "password_tests";
        static char* argv[] = {name, nullptr};
        return win16::user::StartQtBackend(argc, argv);
    }();
    ASSERT_TRUE(started);
}

PasswordDialogTest::PasswordDialogTest() {
    win16::user::ResetMessageQueue();
    win16::user::ResetInputState();
    EXPECT_TRUE(RegisterDialogTemplates(ProgramInstance, resources::DialogTemplates()));
    WNDCLASS owner_class{};
    owner_class.lpfnWndProc = OwnerProc;
    owner_class.hInstance = ProgramInstance;
    owner_class.lpszClassName = kOwnerClass;
    RegisterClass(&owner_class);
    owner_ = CreateWindowEx(WS_EX_TOPMOST, kOwnerClass, "", WS_POPUP | WS_VISIBLE, 0, 0,
                            GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0,
                            ProgramInstance, nullptr);
    EXPECT_NE(owner_, 0);
    SetActiveWindow(owner_);
    tick_counter = &ticks_;
    SetTimer(owner_, 1, 10, nullptr);
}

PasswordDialogTest::~PasswordDialogTest() {
    tick_counter = nullptr;
    ++script_generation;
    if (IsWindow(owner_))
        DestroyWindow(owner_);
    UnregisterClass(kOwnerClass, ProgramInstance);
    QApplication::processEvents();
    win16::user::ResetMessageQueue();
    win16::user::ResetInputState();
}

void PasswordDialogTest::Settings(int protection, const char* password) const {
    std::string text = "[ミルテア]\r\nパスワード保護=" + std::to_string(protection) + "\r\n";
    WriteIni(text);
    if (password != nullptr) {
        char scrambled[21] = "";
        lstrcpyn(scrambled, password, sizeof scrambled);
        ScramblePassword(scrambled);
        EXPECT_TRUE(WritePrivateProfileString("MIRTEA Screen Saver", ToCp932("パスワード").c_str(),
                                              scrambled, "mirtea.ini"));
    }
}

std::string PasswordDialogTest::StoredValue() const {
    char value[64] = "";
    GetPrivateProfileString("MIRTEA Screen Saver", ToCp932("パスワード").c_str(), "", value,
                            sizeof value, "mirtea.ini");
    return value;
}

void PasswordDialogTest::Script(std::vector<std::function<void()>> steps) {
    auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    // Each step 80 ms after the one before has run, never from a fixed start:
    // a loaded machine may come back to the loop late, and two steps due
    // together would run before the queue took in what the first one typed.
    auto next = std::make_shared<std::function<void(std::size_t)>>();
    *next = [shared, self = std::weak_ptr(next)](std::size_t i) {
        if (i >= shared->size())
            return;
        (*shared)[i]();
        if (auto step = self.lock())
            QTimer::singleShot(80, [step, i] { (*step)(i + 1); });
    };
    QTimer::singleShot(80, [next] { (*next)(0); });
    // A script that went wrong must not leave a modal loop waiting forever.
    const int generation = ++script_generation;
    QTimer::singleShot(int(80 * (shared->size() + 25)), [generation] {
        if (generation != script_generation)
            return;
        for (int i = 0; i < 4 && IsWindow(Active()) && win16::user::IsDialogWindow(Active()); ++i)
            EndDialog(Active(), -2);
    });
}

HWND PasswordDialogTest::Active() {
    return GetActiveWindow();
}

QWidget* PasswordDialogTest::Control(int id) {
    return win16::user::qt::ControlWidget(GetDlgItem(Active(), id));
}

void PasswordDialogTest::Type(int id, const char* latin) {
    QWidget* control = Control(id);
    ASSERT_NE(control, nullptr) << id;
    control->setFocus();
    QTest::keyClicks(control, latin);
}

void PasswordDialogTest::Key(int qt_key, int modifiers) {
    // The key goes where the layer has its focus, whichever Qt window is
    // active (a help window may be).
    QWidget* target = win16::user::qt::ControlWidget(GetFocus());
    if (target == nullptr)
        target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, Qt::Key(qt_key), Qt::KeyboardModifiers(modifiers));
}

std::vector<QString> PasswordDialogTest::Labels() {
    std::vector<QString> texts;
    // The layer's active window: Qt's may lag behind on a loaded machine.
    if (QWidget* window = win16::user::qt::WidgetWindows::Current()->DialogOf(GetActiveWindow()))
        for (QLabel* label : window->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts.push_back(label->text());
    return texts;
}

}  // namespace test
