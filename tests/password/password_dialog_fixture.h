#pragma once

// The password dialogs on the offscreen Qt backend with the program's own
// templates and texts, over an owner window that stands for the saver, and
// a script of steps that act on whatever dialog is open while a modal loop
// runs.

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/settings_fixture.h"
#include "win16/user/user_types.h"

class QWidget;

namespace test {

class PasswordDialogTest : public SettingsTest {
protected:
    static void SetUpTestSuite();
    PasswordDialogTest();
    ~PasswordDialogTest() override;

    // Writes the settings: パスワード保護 and the stored form of password
    // (as typed; nullptr stores nothing).
    void Settings(int protection, const char* password) const;
    // The stored value of パスワード as the file holds it.
    std::string StoredValue() const;

    // Runs each step about 80 ms after the one before, inside whatever
    // modal loop runs by then.
    static void Script(std::vector<std::function<void()>> steps);

    // The dialog or message box that is active now, and its parts.
    static HWND Active();
    static QWidget* Control(int id);
    static void Type(int id, const char* latin);
    static void Key(int qt_key, int modifiers = 0);
    // The texts of the labels of the active window, in order.
    static std::vector<QString> Labels();

    HWND owner_ = 0;
    int ticks_ = 0;
};

}  // namespace test
